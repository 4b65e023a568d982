// The benchmark table: one row per comparison, ours against a peer.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vorlane::bench {

struct Row {
    Row() = default;
    Row(std::string name_, std::string unit_, double bound_)
        : name(std::move(name_)), unit(std::move(unit_)), bound(bound_) {}

    std::string name;
    double ours = 0;
    double peer = 0;
    std::string unit; // "ms", "MB"
    // The goal as a bound on ours / peer: at most (or at least) `bound`;
    // or on ours itself, in the row's unit (OursAtMost); or on how far ours
    // may come after the peer, in the row's unit (AfterPeerAtMost, for a
    // delay after an event that the peer times); None for a row that is there
    // for information and judged by no goal.
    enum class Goal { AtMost, AtLeast, OursAtMost, AfterPeerAtMost, None } goal = Goal::AtMost;
    double bound = 1;
    std::string note; // e.g. an extra absolute goal, or why a row could not run
    bool measured = true;
    bool extraHolds = true; // an absolute goal beside the ratio, when the row has one

    double ratio() const { return peer > 0 ? ours / peer : 0; }
    bool holds() const {
        if (goal == Goal::None)
            return measured;
        if (!measured || peer <= 0)
            return false;
        switch (goal) {
        case Goal::AtLeast:
            return extraHolds && ratio() >= bound;
        case Goal::OursAtMost:
            return extraHolds && ours <= bound;
        case Goal::AfterPeerAtMost:
            return extraHolds && ours - peer <= bound;
        default:
            return extraHolds && ratio() <= bound;
        }
    }
};

// Prints the rows as an aligned text table. Rows that are not judged (a
// quick run on tiny inputs) show a dash where the goal's verdict would be.
void printTable(const std::vector<Row>& rows, bool judged = true);

} // namespace vorlane::bench
