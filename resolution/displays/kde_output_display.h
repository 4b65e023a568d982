// The display layer on KDE Plasma (kwin): kde_output_device_v2 and kde_output_management_v2.
#pragma once

#include "resolution/displays/wayland_connection.h"
#include "resolution/rules/display_modes.h"

#include <memory>
#include <vector>

namespace vorlane::resolution {

// The main output is the first of kde_output_order_v1 (the primary one),
// else the first lit output device. Its modes are those it lists; a change
// sets that output's mode; the lit outputs beside its right or bottom edge
// move with that edge, and every other output stays as it is.
class KdeOutputDisplay final : public DisplayModes {
public:
    static bool offeredBy(const WaylandConnection& connection);
    // Nothing when the compositor lacks the interfaces or lists no output device.
    static std::unique_ptr<KdeOutputDisplay> open(std::unique_ptr<WaylandConnection> connection);

    ~KdeOutputDisplay() override;
    KdeOutputDisplay(const KdeOutputDisplay&) = delete;
    KdeOutputDisplay& operator=(const KdeOutputDisplay&) = delete;

    std::optional<DisplayMode> mode(int index) override;
    void change(const DisplayMode& wanted) override;
    ChangeOutcome lastChange() const override { return lastChange_; }
    bool canChangeSize() const override { return true; }
    std::optional<ScreenSize> currentSize() override;
    std::optional<int> fixedDepth() override;

    struct State; // the output devices and their order as the compositor last described them

private:
    explicit KdeOutputDisplay(std::unique_ptr<WaylandConnection> connection);
    bool refresh();

    std::unique_ptr<WaylandConnection> connection_;
    std::unique_ptr<State> state_;
    std::vector<DisplayMode> modes_;
    ChangeOutcome lastChange_ = ChangeOutcome::NotAsked;
};

} // namespace vorlane::resolution
