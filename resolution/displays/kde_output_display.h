// The display layer on KDE Plasma (kwin): kde_output_device_v2 and kde_output_management_v2.
#pragma once

#include "resolution/displays/wayland_connection.h"
#include "resolution/rules/output_model.h"

#include <memory>
#include <vector>

namespace vorlane::resolution {

// The primary output is the first of kde_output_order_v1, else the first lit
// output device. Its modes are those it lists; a change sets that output's
// mode and the places the plan moved.
class KdeOutputDisplay final : public OutputLayer {
public:
    static bool offeredBy(const WaylandConnection& connection);
    // Nothing when the compositor lacks the interfaces or lists no output device.
    static std::unique_ptr<KdeOutputDisplay> open(std::unique_ptr<WaylandConnection> connection);

    ~KdeOutputDisplay() override;
    KdeOutputDisplay(const KdeOutputDisplay&) = delete;
    KdeOutputDisplay& operator=(const KdeOutputDisplay&) = delete;

    std::optional<OutputModel> read() override;
    ApplyResult apply(const OutputModel& planned) override;

    struct State; // the output devices and their order as the compositor last described them

private:
    explicit KdeOutputDisplay(std::unique_ptr<WaylandConnection> connection);
    bool refresh();

    std::unique_ptr<WaylandConnection> connection_;
    std::unique_ptr<State> state_;
};

} // namespace vorlane::resolution
