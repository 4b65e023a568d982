// A display layer for unit tests: a fixed list of modes, every change recorded.
#pragma once

#include "resolution/rules/display_layer.h"

#include <algorithm>
#include <vector>

namespace vorlane::resolution::fakes {

class FakeDisplay : public DisplayLayer {
public:
    std::vector<DisplayMode> modes;   // what the display lists, in order
    std::vector<DisplayMode> changes; // every change asked, in order
    std::optional<ScreenSize> size = ScreenSize{1280, 1024};
    std::optional<int> depth;                       // set: the depth is fixed at this value
    ChangeOutcome refusal = ChangeOutcome::Refused; // what a refused change reports
    bool refuseAll = false;
    bool changesSizes = true; // false: canChangeSize() says no
    int enumerations = 0;     // times the list was read from its start

    std::optional<DisplayMode> mode(int index) override {
        if (index == 0)
            ++enumerations;
        return modeAt(modes, index);
    }

    // Takes a listed mode, as a display does; refuses the rest.
    void change(const DisplayMode& wanted) override {
        changes.push_back(wanted);
        const bool listed = std::find(modes.begin(), modes.end(), wanted) != modes.end();
        if (refuseAll || !listed) {
            last_ = refusal;
            return;
        }
        last_ = ChangeOutcome::Accepted;
        size = ScreenSize{wanted.width, wanted.height};
    }

    ChangeOutcome lastChange() const override { return last_; }
    bool canChangeSize() const override { return changesSizes; }
    std::optional<ScreenSize> currentSize() override { return size; }
    std::optional<int> fixedDepth() override { return depth; }

private:
    ChangeOutcome last_ = ChangeOutcome::NotAsked;
};

} // namespace vorlane::resolution::fakes
