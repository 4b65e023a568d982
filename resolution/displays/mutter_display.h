// The display layer on GNOME (mutter): org.gnome.Mutter.DisplayConfig on the session bus.
#pragma once

#include "resolution/rules/display_modes.h"

#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

typedef struct _GDBusConnection GDBusConnection;

namespace vorlane::resolution {

// The main monitor is the first monitor of the primary logical monitor. Its
// modes are those it lists. A change sends the whole layout back as it is,
// with every monitor of the primary logical monitor at the new size; its
// scale is kept where the new mode supports it, else the mode's preferred
// scale is used. The logical monitors beside its right or bottom edge move
// with that edge (mutter refuses a layout with a gap). Applied as temporary
// (method 1): nothing is stored.
class MutterDisplay final : public DisplayModes {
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

    std::optional<DisplayMode> mode(int index) override;
    void change(const DisplayMode& wanted) override;
    ChangeOutcome lastChange() const override { return lastChange_; }
    bool canChangeSize() const override { return true; }
    std::optional<ScreenSize> currentSize() override;
    std::optional<int> fixedDepth() override;

    struct State; // the monitors and the layout as GetCurrentState last described them

private:
    MutterDisplay(GDBusConnection* bus, std::string owner, std::unique_ptr<State> state);
    bool refresh();

    GDBusConnection* bus_;
    std::string owner_; // the unique name checked at open()
    std::unique_ptr<State> state_;
    std::vector<DisplayMode> modes_;
    ChangeOutcome lastChange_ = ChangeOutcome::NotAsked;
};

} // namespace vorlane::resolution
