// Test helper: an Xephyr server nested in a private Xvfb, for RandR on an output that can rotate.
#pragma once

#include "testing/x_display.h"

#include <memory>
#include <optional>
#include <string>

namespace vorlane::resolution::testing {

// Xephyr lists a fixed table of sizes up to 1600 x 1200 and turns its output
// to any of the four rotations (the dummy video driver turns it to none).
// Both servers are stopped by their process ids when the object goes away.
class NestedX {
public:
    // Why it cannot run here (Xephyr or Xvfb missing), or nothing.
    static std::optional<std::string> missing();

    NestedX(const std::string& size, int depth);
    ~NestedX();
    NestedX(const NestedX&) = delete;
    NestedX& operator=(const NestedX&) = delete;

    const std::string& display() const { return nested_->display(); }
    std::string displayEnv() const { return nested_->displayEnv(); }

private:
    std::string folder_;
    std::unique_ptr<vorlane::testing::XServer> host_;
    std::unique_ptr<vorlane::testing::XServer> nested_;
};

} // namespace vorlane::resolution::testing
