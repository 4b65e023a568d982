// Test helper: a relay to a real wlroots compositor that stops answering once it has a change.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace vorlane::resolution::testing {

// Relays one Wayland client to the compositor at `compositorSocket`, and
// once the client has sent zwlr_output_configuration_v1.apply passes that
// on but nothing back any more: the compositor applies the change while the
// client waits for an answer that never comes, as with a compositor that
// stalls just after the request reached it.
class StallingCompositor {
public:
    explicit StallingCompositor(const std::string& compositorSocket);
    ~StallingCompositor();
    StallingCompositor(const StallingCompositor&) = delete;
    StallingCompositor& operator=(const StallingCompositor&) = delete;

    // WAYLAND_DISPLAY for the client (an absolute path).
    const std::string& socket() const { return socket_; }
    bool stalled() const { return stalled_; }

private:
    void serveOne();
    void relay(int client, int compositor);

    std::string upstream_;
    std::string folder_;
    std::string socket_;
    int listener_ = -1;
    std::thread relay_;
    std::atomic<bool> stalled_ = false;
};

} // namespace vorlane::resolution::testing
