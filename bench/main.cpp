// vorlane_bench [--quick] [group...]: runs the benchmark rows and prints the table.
#include "bench/rows.h"
#include "bench/table.h"
#include "testing/session_bus.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace vorlane::bench;

int main(int argc, char** argv) {
    Options options;
    // Any other argument names a group to run alone (for working on one row).
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            options.quick = true;
        else
            only.push_back(argv[i]);
    }
    options.repeats = options.quick ? 1 : 7;
    options.bin = VORLANE_BIN_DIR;
    options.tools = VORLANE_BENCH_TOOLS_DIR;
    char scratch[] = "/tmp/vorlane-bench-XXXXXX";
    if (!mkdtemp(scratch)) {
        std::perror("mkdtemp");
        return 1;
    }
    options.work = scratch;

    // The in-process rows draw and drive windows off screen. Qt wants a
    // private runtime folder; the children get their own settings.
    const std::string runtime = options.work + "/runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    // No row's program may autolaunch a session bus that would outlive the run.
    vorlane::testing::leaveSessionBuses();
    if (!std::getenv("XDG_RUNTIME_DIR"))
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    int qtArgc = 3;
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    char* qtArgv[] = {argv[0], platform, offscreen, nullptr};
    QApplication app(qtArgc, qtArgv);

    const std::vector<std::pair<const char*, std::function<std::vector<Row>(const Options&)>>>
        groups = {
            {"picture", pictureRows},          {"screen switch", screenSwitchRows},
            {"printer tick", printerTickRows}, {"printer change", printerChangeRows},
            {"mail hand-over", mailRows},      {"batch rename", renameRows},
            {"folder listing", listingRows},   {"window start", windowStartRows},
        };
    std::vector<Row> rows;
    for (const auto& [name, group] : groups) {
        if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end())
            continue;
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
    printTable(rows, !options.quick);
    int failedToRun = 0;
    for (const Row& row : rows)
        failedToRun += !row.measured;
    return failedToRun ? 1 : 0;
}
