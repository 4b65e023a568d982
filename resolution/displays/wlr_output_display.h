// The display layer on wlroots compositors (sway, labwc, Hyprland): zwlr_output_manager_v1.
#pragma once

#include "resolution/displays/wayland_connection.h"
#include "resolution/rules/output_model.h"

#include <memory>
#include <vector>

namespace vorlane::resolution {

// wlroots has no primary output: the primary is the lit head at the top left
// of the layout (the origin, as a rule). Its modes are those the head lists;
// a head that lists none takes any size as a custom mode. A change
// configures every head, the others as they are but for the places the plan
// moves; it lasts until the compositor ends.
class WlrOutputDisplay final : public OutputLayer {
public:
    static bool offeredBy(const WaylandConnection& connection);
    // Nothing when the compositor does not offer zwlr_output_manager_v1 or
    // does not describe its heads.
    static std::unique_ptr<WlrOutputDisplay> open(std::unique_ptr<WaylandConnection> connection);

    ~WlrOutputDisplay() override;
    WlrOutputDisplay(const WlrOutputDisplay&) = delete;
    WlrOutputDisplay& operator=(const WlrOutputDisplay&) = delete;

    std::optional<OutputModel> read() override;
    ApplyResult apply(const OutputModel& planned) override;

    struct State; // the heads and outputs as the compositor last described them

private:
    explicit WlrOutputDisplay(std::unique_ptr<WaylandConnection> connection);
    bool refresh();

    std::unique_ptr<WaylandConnection> connection_;
    std::unique_ptr<State> state_;
};

} // namespace vorlane::resolution
