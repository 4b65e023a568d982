// What an X display shows changing, seen from outside: top-level windows
// mapped and drawing on the screen.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace vorlane::bench {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool overlaps(const ScreenRect& other) const;
};

// Watches the root window for top-level maps and for damage anywhere on the
// screen (the DAMAGE extension on the root window reports drawing in every
// window), so that a first paint or a repaint is seen when the server shows
// it, without polling and without the program's help.
class ScreenWatch {
public:
    using Clock = std::chrono::steady_clock;

    struct Event {
        enum class Kind { Mapped, Drawn } kind = Kind::Drawn;
        ScreenRect rect; // the window's place, or the drawn area
        Clock::time_point at;
    };

    // Throws std::runtime_error when the display cannot be opened or lacks DAMAGE.
    explicit ScreenWatch(const std::string& display);
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    // The next event, as soon as the server sends it; nothing at the deadline.
    std::optional<Event> next(Clock::time_point deadline);
    // Forgets every event the server has sent so far.
    void drain();
    // Waits until nothing has been drawn for `quiet`, or the deadline passed;
    // whether the screen came to rest.
    bool waitForRest(std::chrono::milliseconds quiet, Clock::time_point deadline);
    // What the screen shows in rect, as raw pixel bytes (to tell whether two
    // moments differ).
    std::string pixels(const ScreenRect& rect);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace vorlane::bench
