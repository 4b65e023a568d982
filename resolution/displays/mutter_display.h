// The display layer on GNOME (mutter): org.gnome.Mutter.DisplayConfig on the session bus.
#pragma once

#include "resolution/rules/output_model.h"

#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

typedef struct _GDBusConnection GDBusConnection;

namespace vorlane::resolution {

// The outputs of the model are mutter's logical monitors, each with the modes
// of its first monitor; the primary is the primary logical monitor. A change
// sends the whole layout back as planned, with every monitor of the primary
// logical monitor at the new size (mutter refuses a layout with a gap, so the
// places the plan moved matter). Applied as temporary (method 1): nothing is
// stored.
class MutterDisplay final : public OutputLayer {
public:
    // Nothing when the session bus cannot be reached without starting one,
    // when the owner of org.gnome.Mutter.DisplayConfig there is not the
    // process `compositor` (the Wayland compositor, from its socket) or its
    // process id cannot be learnt, or when it does not answer. Every call
    // then goes to that owner's unique name: were the name to pass to
    // another program, the calls would fail instead of reaching it.
    static std::unique_ptr<MutterDisplay> open(std::optional<pid_t> compositor);

    ~MutterDisplay() override;
    MutterDisplay(const MutterDisplay&) = delete;
    MutterDisplay& operator=(const MutterDisplay&) = delete;

    std::optional<OutputModel> read() override;
    ApplyResult apply(const OutputModel& planned) override;

    struct State; // the monitors and the layout as GetCurrentState last described them

private:
    MutterDisplay(GDBusConnection* bus, std::string owner, std::unique_ptr<State> state);
    bool refresh();

    GDBusConnection* bus_;
    std::string owner_; // the unique name checked at open()
    std::unique_ptr<State> state_;
};

} // namespace vorlane::resolution
