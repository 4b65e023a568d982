// Plain-text rendering of the benchmark table.
#include "bench/table.h"

#include <cstdio>
#include <string>

namespace vorlane::bench {

void printTable(const std::vector<Row>& rows, bool judged) {
    std::printf("%-26s %12s %12s %8s %11s  %s\n", "benchmark", "ours", "peer", "ratio", "goal",
                "holds");
    for (const Row& r : rows) {
        char ours[32], peer[32], ratio[16], goal[24];
        if (r.measured) {
            std::snprintf(ours, sizeof ours, "%.2f %s", r.ours, r.unit.c_str());
            std::snprintf(peer, sizeof peer, "%.2f %s", r.peer, r.unit.c_str());
            std::snprintf(ratio, sizeof ratio, "%.2fx", r.ratio());
        } else {
            std::snprintf(ours, sizeof ours, "-");
            std::snprintf(peer, sizeof peer, "-");
            std::snprintf(ratio, sizeof ratio, "-");
        }
        switch (r.goal) {
        case Row::Goal::None:
            std::snprintf(goal, sizeof goal, "-");
            break;
        case Row::Goal::OursAtMost:
            std::snprintf(goal, sizeof goal, "<= %.0f %s", r.bound, r.unit.c_str());
            break;
        case Row::Goal::AfterPeerAtMost:
            std::snprintf(goal, sizeof goal, "peer+%.0f %s", r.bound, r.unit.c_str());
            break;
        default:
            std::snprintf(goal, sizeof goal, "%s %.2fx",
                          r.goal == Row::Goal::AtMost ? "<=" : ">=", r.bound);
        }
        std::printf("%-26s %12s %12s %8s %11s  %s%s%s\n", r.name.c_str(), ours, peer, ratio, goal,
                    !judged || r.goal == Row::Goal::None ? "-"
                    : r.holds()                          ? "yes"
                                                         : "NO",
                    r.note.empty() ? "" : "  ", r.note.c_str());
    }
}

} // namespace vorlane::bench
