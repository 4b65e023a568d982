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
std::vector<Row> pictureRows(const Options& options); // needs a QApplication
Row pictureStartRow(const Options& options);          // part of the picture rows
std::vector<Row> screenSwitchRows(const Options& options);
std::vector<Row> printerTickRows(const Options& options);
std::vector<Row> printerChangeRows(const Options& options);
std::vector<Row> mailRows(const Options& options);
std::vector<Row> renameRows(const Options& options);  // needs a QApplication
std::vector<Row> listingRows(const Options& options); // needs a QApplication

} // namespace vorlane::bench
