// The display layer on wlroots compositors (sway, labwc, Hyprland): zwlr_output_manager_v1.
#pragma once

#include "resolution/displays/wayland_connection.h"
#include "resolution/rules/display_modes.h"

#include <memory>
#include <vector>

namespace vorlane::resolution {

// The main output is the lit head at the top left of the layout (the
// origin, as a rule). Its modes are those the head lists; a head that
// lists none takes any size as a custom mode, and offers the size in effect
// and the usual screen sizes. A change configures every head, the others as
// they are except that the lit heads beside the main one's right or bottom
// edge move with that edge; it lasts until the compositor ends.
class WlrOutputDisplay final : public DisplayModes {
public:
    static bool offeredBy(const WaylandConnection& connection);
    // Nothing when the compositor does not offer zwlr_output_manager_v1 or
    // does not describe its heads.
    static std::unique_ptr<WlrOutputDisplay> open(std::unique_ptr<WaylandConnection> connection);

    ~WlrOutputDisplay() override;
    WlrOutputDisplay(const WlrOutputDisplay&) = delete;
    WlrOutputDisplay& operator=(const WlrOutputDisplay&) = delete;

    std::optional<DisplayMode> mode(int index) override;
    void change(const DisplayMode& wanted) override;
    ChangeOutcome lastChange() const override { return lastChange_; }
    bool canChangeSize() const override { return true; }
    std::optional<ScreenSize> currentSize() override;
    std::optional<int> fixedDepth() override;

    struct State; // the heads and outputs as the compositor last described them

private:
    explicit WlrOutputDisplay(std::unique_ptr<WaylandConnection> connection);
    bool refresh();
    enum class Applied { Succeeded, Failed, Cancelled };
    Applied applyOnce(const DisplayMode& wanted);

    std::unique_ptr<WaylandConnection> connection_;
    std::unique_ptr<State> state_;
    std::vector<DisplayMode> modes_;
    ChangeOutcome lastChange_ = ChangeOutcome::NotAsked;
};

} // namespace vorlane::resolution
