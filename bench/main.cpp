// vorlane_bench [--quick]: runs every benchmark row and prints the table.
#include "bench/rows.h"
#include "bench/table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>

using namespace vorlane::bench;

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--quick") == 0)
            options.quick = true;
    options.repeats = options.quick ? 1 : 7;
    options.bin = VORLANE_BIN_DIR;
    options.tools = VORLANE_BENCH_TOOLS_DIR;
    char scratch[] = "/tmp/vorlane-bench-XXXXXX";
    if (!mkdtemp(scratch)) {
        std::perror("mkdtemp");
        return 1;
    }
    options.work = scratch;

    const std::vector<std::pair<const char*, std::function<std::vector<Row>(const Options&)>>> groups = {
        {"window start", windowStartRows},
    };
    std::vector<Row> rows;
    for (const auto& [name, group] : groups) {
        std::fprintf(stderr, "bench: %s...\n", name);
        try {
            for (Row& row : group(options))
                rows.push_back(row);
        } catch (const std::exception& e) {
            Row row;
            row.name = name;
            row.measured = false;
            row.note = std::string("could not run: ") + e.what();
            rows.push_back(row);
        }
    }
    std::filesystem::remove_all(options.work);
    printTable(rows);
    int failedToRun = 0;
    for (const Row& row : rows)
        failedToRun += !row.measured;
    return failedToRun ? 1 : 0;
}
