// The benchmark rows, one function per group of rows.
#pragma once

#include "bench/table.h"

#include <string>
#include <vector>

namespace vorlane::bench {

struct Options {
    bool quick = false; // tiny inputs, one repetition: only proves the rows still run
    int repeats = 5;
    std::string bin;   // the suite's programs
    std::string tools; // the benchmark's own helper programs
    std::string work;  // a private scratch folder
};

std::vector<Row> windowStartRows(const Options& options);

} // namespace vorlane::bench
