// Test helper: a relay to a real X server that drops its client at a chosen RandR request.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace vorlane::resolution::testing {

// A display that dies in the middle of a run: relays one client to the real
// server and drops both ends when the client sends the RandR request with the
// given minor opcode, as a server that crashes at that moment would.
class DyingDisplay {
public:
    DyingDisplay(const std::string& serverDisplay, int randrOpcode, int killAtMinor);
    ~DyingDisplay();
    DyingDisplay(const DyingDisplay&) = delete;
    DyingDisplay& operator=(const DyingDisplay&) = delete;

    std::string displayEnv() const { return "DISPLAY=" + display_; }
    bool killed() const { return killed_; }
    // How many RandR requests of that minor opcode the client sent (a
    // killAtMinor of -1 drops nothing).
    int sent(int minor) const { return sent_[minor & 0xff]; }

private:
    void serveOne();
    void relay(int client, int server);

    std::string upstream_;
    int randrOpcode_;
    int killAtMinor_;
    int listener_ = -1;
    std::string display_;
    std::thread relay_;
    std::atomic<bool> killed_ = false;
    std::atomic<int> sent_[256] = {};
};

// The RandR extension's major opcode on that display, as xdpyinfo reports it; -1 without RandR.
int randrOpcode(const std::string& display);

// RandR minor opcodes the programs send, in the order of a run.
namespace randr {
inline constexpr int QueryVersion = 0;
inline constexpr int GetCrtcInfo = 20;
inline constexpr int SetCrtcConfig = 21;
inline constexpr int GetScreenResourcesCurrent = 25;
} // namespace randr

} // namespace vorlane::resolution::testing
