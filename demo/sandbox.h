// The demo's private places: a temporary VORLANE_ROOT and HOME, the built
// programs' folder and the folder for screenshots.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vorlane::demo {

class Sandbox {
public:
    explicit Sandbox(std::filesystem::path out);
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::filesystem::path& root() const { return root_; } // VORLANE_ROOT
    const std::filesystem::path& out() const { return out_; }
    std::string program(const std::string& name) const; // path of a built program

    // The settings every program of the demo starts with, beside DISPLAY.
    std::vector<std::string> environment() const;

    void writeFile(const std::filesystem::path& path, const std::string& text) const;

private:
    std::filesystem::path out_;
    std::filesystem::path root_;
};

// Starts the program, waits for its window and returns its X id (throws
// when it does not appear).
unsigned long waitForProgramWindow(const std::string& display, const std::string& namePattern);

// xdotool on that display; throws when it fails.
void xdo(const std::string& display, const std::vector<std::string>& args);

// Clicks at a point of a window given in twips from its top-left corner.
void clickAtTwips(const std::string& display, unsigned long window, double x, double y,
                  int button = 1);

// Saves a screenshot of a window (0: the screen) as out/<name>.png; prints its path.
void screenshot(const Sandbox& sandbox, const std::string& display, unsigned long window,
                const std::string& name);

void sleepMs(int ms);

} // namespace vorlane::demo
