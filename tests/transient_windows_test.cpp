// Boxes, dialogs and the renamer belong to their window: the window manager
// (openbox, mutter on X11 or XWayland, xfwm4) or the compositor (sway) places them over it, keeps
// the full-screen viewer's layer, and gives them the keyboard, as each of them reports.
#include "testing/child_process.h"
#include "testing/mutter_session.h"
#include "testing/scoped_environment.h"
#include "testing/sway_session.h"
#include "testing/x_desktop.h"
#include "testing/x_display.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace vorlane::testing;

namespace {

// A private root with the mail request file, and the programs' environment.
class Root {
public:
    Root() {
        EXPECT_TRUE(dir_.isValid());
        QDir().mkpath(path("runtime"));
        QFile::setPermissions(path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        QDir().mkpath(path("vorlane"));
        QFile request(path("vorlane/Email.txt"));
        EXPECT_TRUE(request.open(QIODevice::WriteOnly));
        request.write("a@example.org");
    }
    ProcessOptions program(const std::string& name, std::vector<std::string> env,
                           const std::string& log) const {
        const std::string home = dir_.path().toStdString();
        env.insert(env.end(), {"HOME=" + home, "VORLANE_ROOT=" + home});
        ProcessOptions options({binFolder() + "/" + name}, std::move(env));
        options.unsetEnv = {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_QPA_PLATFORMTHEME"};
        options.stderrPath = artifactPath(log);
        return options;
    }
    std::string runtime() const { return path("runtime").toStdString(); }

private:
    QString path(const char* name) const { return dir_.path() + "/" + name; }
    QTemporaryDir dir_;
};

// --- X: what the window manager and the windows' properties say ---

// The X display's name (":N"); the server's authority file, where it asks
// for one, is in the test's own XAUTHORITY.
std::string xprop(const std::string& display, std::vector<std::string> args) {
    args.insert(args.begin(), "xprop");
    return runCommand(args, {"DISPLAY=" + display}).out;
}

std::vector<unsigned long> windowIds(const std::string& text) {
    std::vector<unsigned long> ids;
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    for (const auto& m : id.globalMatch(QString::fromStdString(text)))
        ids.push_back(m.captured().toULong(nullptr, 16));
    return ids;
}

std::optional<unsigned long> activeWindow(const std::string& display) {
    const auto ids = windowIds(xprop(display, {"-root", "_NET_ACTIVE_WINDOW"}));
    return ids.empty() ? std::nullopt : std::optional(ids.front());
}

std::optional<unsigned long> transientFor(const std::string& display, unsigned long window) {
    const auto ids = windowIds(xprop(display, {"-id", std::to_string(window), "WM_TRANSIENT_FOR"}));
    return ids.empty() ? std::nullopt : std::optional(ids.front());
}

bool fullScreen(const std::string& display, unsigned long window) {
    return xprop(display, {"-id", std::to_string(window), "_NET_WM_STATE"})
               .find("_NET_WM_STATE_FULLSCREEN") != std::string::npos;
}

// Bottom to top, as the window manager stacks them.
std::vector<unsigned long> stacking(const std::string& display) {
    return windowIds(xprop(display, {"-root", "_NET_CLIENT_LIST_STACKING"}));
}

QRect rectOf(const std::string& display, unsigned long window) {
    const auto g = windowGeometry(display, window);
    return g ? QRect(g->x, g->y, g->width, g->height) : QRect();
}

// Types keys into a window: the display's own keyboard on an X desktop;
// under a Wayland compositor the keys go through the compositor, as a user's do.
using Typist = std::function<void(unsigned long window, const std::vector<std::string>& keys)>;

// On an X desktop: the window is activated, then the keys come.
Typist xKeys(const std::string& display) {
    return [display](unsigned long window, const std::vector<std::string>& names) {
        std::vector<std::string> args = {
            "xdotool", "windowactivate", "--sync", std::to_string(window), "key", "--delay", "50"};
        args.insert(args.end(), names.begin(), names.end());
        runCommand(args, {"DISPLAY=" + display});
    };
}

std::vector<std::string> xEnv(const std::string& display) {
    return {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb"};
}

// The owner's box: transient for it, centred over it, with the keyboard.
void expectOwnedAndFocused(const std::string& display, unsigned long box, unsigned long owner,
                           const char* what) {
    EXPECT_EQ(transientFor(display, box), owner) << what;
    EXPECT_TRUE(waitUntil([&] { return activeWindow(display) == box; }, std::chrono::seconds(5)))
        << what << " does not have the focus";
    EXPECT_TRUE(rectOf(display, owner).contains(rectOf(display, box).center()))
        << what << " is not placed over its window";
}

// A program of the suite in that environment; where it names no platform,
// none comes from the test's own environment either: the program chooses.
ProcessOptions programIn(const Root& root, const std::string& name, std::vector<std::string> env,
                         const std::string& session) {
    const auto has = [&](const std::string& variable) {
        return std::any_of(env.begin(), env.end(),
                           [&](const std::string& e) { return e.rfind(variable + "=", 0) == 0; });
    };
    const bool platformNamed = has("QT_QPA_PLATFORM");
    if (!has("XDG_RUNTIME_DIR"))
        env.push_back("XDG_RUNTIME_DIR=" + root.runtime());
    ProcessOptions options =
        root.program(name, std::move(env), "transient-" + name + "-" + session + ".log");
    if (!platformNamed)
        options.unsetEnv.push_back("QT_QPA_PLATFORM");
    return options;
}

// The mail window's error box and open-file dialog, with sendora started on
// the display in that environment.
void expectTheMailWindowsBoxesAreItsOwn(const std::string& display,
                                        const std::vector<std::string>& env, const Typist& keys,
                                        const std::string& session) {
    Root root;
    ChildProcess sendora(programIn(root, "sendora", env, session));
    const auto window = waitForWindow(display, "^Envoi d'Emails via Outlook express !$");
    ASSERT_TRUE(window) << "the mail window never appeared";

    // No subject: "&Envoyer" answers with an error box.
    keys(*window, {"alt+e"});
    const auto error = waitForWindow(display, "^Erreur !$");
    ASSERT_TRUE(error) << "no error box";
    expectOwnedAndFocused(display, *error, *window, "the error box");
    keys(*error, {"Return"});
    ASSERT_TRUE(
        waitUntil([&] { return activeWindow(display) == *window; }, std::chrono::seconds(5)))
        << "the focus did not come back to the mail window";

    // "Parcourir", the last in the focus order, opens the file dialog.
    keys(*window, {"shift+Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Return"});
    const auto dialog = waitForWindow(display, "^Ouvrir$");
    ASSERT_TRUE(dialog) << "no open-file dialog";
    expectOwnedAndFocused(display, *dialog, *window, "the open-file dialog");
}

// The renamer over the full-screen viewer, with pictarn started likewise.
void expectTheRenamerComesOverTheFullScreenViewer(const std::string& display,
                                                  const std::vector<std::string>& env,
                                                  const Typist& keys, const std::string& session) {
    Root root;
    ChildProcess pictarn(programIn(root, "pictarn", env, session));
    const auto viewer = waitForWindow(display, "^PICTARN$");
    ASSERT_TRUE(viewer) << "the viewer never appeared";
    ASSERT_TRUE(waitUntil([&] { return fullScreen(display, *viewer); }, std::chrono::seconds(5)));

    keys(*viewer, {"ctrl+r"});
    const auto renamer = waitForWindow(display, "^Renomeur$");
    ASSERT_TRUE(renamer) << "the renamer never appeared";
    expectOwnedAndFocused(display, *renamer, *viewer, "the renamer");
    EXPECT_TRUE(fullScreen(display, *viewer)) << "the viewer left its full-screen layer";
    const auto order = stacking(display);
    const auto at = [&](unsigned long w) { return std::find(order.begin(), order.end(), w); };
    EXPECT_GT(at(*renamer), at(*viewer)) << "the renamer is not above the viewer";
    EXPECT_NE(at(*renamer), order.end());
    // Nor does any other window come between: a panel stays under the viewer.
    if (at(*viewer) != order.end()) {
        for (auto w = at(*viewer) + 1; w != order.end(); ++w)
            EXPECT_EQ(*w, *renamer) << "window " << *w << " is stacked over the full-screen viewer";
    }
}

} // namespace

// The same under openbox, under GNOME's window manager on X11 and under XFCE's.
class TransientWindowsOnX : public ::testing::TestWithParam<XDesktop::Manager> {
protected:
    void SetUp() override {
        if (const auto why = XDesktop::missing(GetParam()))
            GTEST_SKIP() << *why;
        desktop_ = std::make_unique<XDesktop>("1280x1024x24", GetParam());
    }
    std::string name() const { return nameOf(GetParam()); }

public:
    static std::string nameOf(XDesktop::Manager manager) {
        switch (manager) {
        case XDesktop::Manager::mutter:
            return "mutter";
        case XDesktop::Manager::xfwm4:
            return "xfwm4";
        case XDesktop::Manager::openbox:
            break;
        }
        return "openbox";
    }

protected:
    std::unique_ptr<XDesktop> desktop_;
};

TEST_P(TransientWindowsOnX, TheMailWindowsBoxesAreItsOwn) {
    expectTheMailWindowsBoxesAreItsOwn(desktop_->display(), xEnv(desktop_->display()),
                                       xKeys(desktop_->display()), name());
}

TEST_P(TransientWindowsOnX, TheRenamerComesOverTheFullScreenViewer) {
    expectTheRenamerComesOverTheFullScreenViewer(desktop_->display(), xEnv(desktop_->display()),
                                                 xKeys(desktop_->display()), name());
}

INSTANTIATE_TEST_SUITE_P(Managers, TransientWindowsOnX,
                         ::testing::Values(XDesktop::Manager::openbox, XDesktop::Manager::mutter,
                                           XDesktop::Manager::xfwm4),
                         [](const auto& info) { return TransientWindowsOnX::nameOf(info.param); });

// GNOME under Wayland: mutter places only windows that speak its own protocol,
// which Qt's Wayland platform does not; the programs go to its XWayland by
// themselves, where it places, stacks and focuses them as on X11.
class TransientWindowsOnGnomeWayland : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto why = MutterSession::missing())
            GTEST_SKIP() << *why;
        if (!findOnPath("Xwayland"))
            GTEST_SKIP() << "Xwayland is not installed (package xwayland)";
        mutter_ = std::make_unique<MutterSession>("1280x1024@60", "1280x1024x24", 1,
                                                  MutterSession::Layout::physical,
                                                  MutterSession::X11::xwayland);
        const auto x = mutter_->xwaylandEnv();
        display_ = x.front().substr(std::string("DISPLAY=").size());
        authority_ = std::make_unique<ScopedEnvironment>(std::vector<std::string>{x.back()});
    }
    // The programs' environment: the Wayland session's, with its X display,
    // and no platform named: they choose it.
    std::vector<std::string> env() const {
        std::vector<std::string> env = mutter_->clientEnv();
        const auto x = mutter_->xwaylandEnv();
        env.insert(env.end(), x.begin(), x.end());
        return env;
    }
    // Typed on the X display mutter's own window is on, so that mutter takes
    // them as the user's: keys sent to XWayland directly pass it by, and it
    // then keeps the focus from a window opened by them. The pointer rests
    // over mutter's window, which has the keyboard there.
    Typist keys() const {
        return [host = mutter_->xDisplay(),
                display = display_](unsigned long window, const std::vector<std::string>& names) {
            // Keys typed before mutter has given the window the keyboard go
            // elsewhere: a loaded machine maps and focuses it late.
            waitUntil([&] { return activeWindow(display) == window; }, std::chrono::seconds(15));
            std::vector<std::string> args = {"xdotool", "mousemove", "100", "100",
                                             "key",     "--delay",   "50"};
            args.insert(args.end(), names.begin(), names.end());
            runCommand(args, {"DISPLAY=" + host});
        };
    }
    std::unique_ptr<MutterSession> mutter_;
    std::string display_;
    std::unique_ptr<ScopedEnvironment> authority_;
};

TEST_F(TransientWindowsOnGnomeWayland, TheMailWindowsBoxesAreItsOwn) {
    expectTheMailWindowsBoxesAreItsOwn(display_, env(), keys(), "gnome-wayland");
}

TEST_F(TransientWindowsOnGnomeWayland, TheRenamerComesOverTheFullScreenViewer) {
    expectTheRenamerComesOverTheFullScreenViewer(display_, env(), keys(), "gnome-wayland");
}

// --- sway: what its tree says ---

namespace {

struct SwayNode {
    QString name;
    bool focused = false;
    bool fullScreen = false;
    QRect rect;
};

std::vector<SwayNode> swayWindows(const SwaySession& sway) {
    std::vector<SwayNode> windows;
    const auto r = sway.swaymsg({"-t", "get_tree"});
    const QJsonDocument tree = QJsonDocument::fromJson(QByteArray::fromStdString(r.out));
    std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& node) {
        if (node.contains(QStringLiteral("pid")) && !node.value(QStringLiteral("pid")).isNull()) {
            const QJsonObject rect = node.value(QStringLiteral("rect")).toObject();
            windows.push_back({node.value(QStringLiteral("name")).toString(),
                               node.value(QStringLiteral("focused")).toBool(),
                               node.value(QStringLiteral("fullscreen_mode")).toInt() != 0,
                               QRect(rect.value(QStringLiteral("x")).toInt(),
                                     rect.value(QStringLiteral("y")).toInt(),
                                     rect.value(QStringLiteral("width")).toInt(),
                                     rect.value(QStringLiteral("height")).toInt())});
        }
        for (const char* children : {"nodes", "floating_nodes"})
            for (const auto& child : node.value(QLatin1String(children)).toArray())
                walk(child.toObject());
    };
    walk(tree.object());
    return windows;
}

std::optional<SwayNode> waitForSwayWindow(const SwaySession& sway, const QString& name,
                                          const std::function<bool(const SwayNode&)>& ready) {
    std::optional<SwayNode> found;
    waitUntil(
        [&] {
            for (const SwayNode& n : swayWindows(sway))
                if (n.name == name && ready(n))
                    return found.emplace(n), true;
            return false;
        },
        std::chrono::seconds(15));
    return found;
}

void wtype(const SwaySession& sway, std::vector<std::string> args) {
    args.insert(args.begin(), "wtype");
    const auto r = runCommand(args, sway.clientEnv());
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

// Types the keys until a window of that name appears: sway gives a new window
// the focus a moment before the program's keyboard is told so, and keys typed
// between the two are lost.
std::optional<SwayNode> typeUntil(const SwaySession& sway, const std::vector<std::string>& keys,
                                  const QString& name) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        wtype(sway, keys);
        std::optional<SwayNode> found;
        waitUntil(
            [&] {
                for (const SwayNode& n : swayWindows(sway))
                    if (n.name == name)
                        return found.emplace(n), true;
                return false;
            },
            std::chrono::milliseconds(500));
        if (found)
            return found;
    }
    return std::nullopt;
}

std::string describe(const SwaySession& sway) {
    std::string text;
    for (const SwayNode& n : swayWindows(sway))
        text += "\n  \"" + n.name.toStdString() + "\"" + (n.focused ? " focused" : "") +
                (n.fullScreen ? " full-screen" : "");
    return text;
}

bool swayToolsMissing(std::string& why) {
    if (const auto missing = SwaySession::missing())
        return why = *missing, true;
    if (!findOnPath("wtype"))
        return why = "wtype is not installed (scripts/deps)", true;
    return false;
}

} // namespace

TEST(TransientWindows, OnSwayTheMailWindowsErrorBoxIsPlacedOverItAndFocused) {
    std::string why;
    if (swayToolsMissing(why))
        GTEST_SKIP() << why;
    SwaySession sway;
    Root root;
    std::vector<std::string> env = sway.clientEnv();
    env.push_back("QT_QPA_PLATFORM=wayland");
    ChildProcess sendora(root.program("sendora", env, "transient-sendora-sway.log"));
    const QString title = QStringLiteral("Envoi d'Emails via Outlook express !");
    const auto window = waitForSwayWindow(sway, title, [](const SwayNode& n) { return n.focused; });
    ASSERT_TRUE(window) << "the mail window never had the focus";

    // wtype's keyboard is plugged in a moment before the keys and stays a
    // moment after, as for the renamer below: a slow program (the sanitizer
    // build) otherwise learns of the keyboard after its keys are gone.
    ASSERT_TRUE(typeUntil(sway, {"-s", "300", "-M", "alt", "e", "-m", "alt", "-s", "500"},
                          QStringLiteral("Erreur !")))
        << "no error box; sway shows:" << describe(sway);
    const auto box = waitForSwayWindow(sway, QStringLiteral("Erreur !"),
                                       [](const SwayNode& n) { return n.focused; });
    ASSERT_TRUE(box) << "no focused error box; sway shows:" << describe(sway);
    EXPECT_TRUE(window->rect.contains(box->rect.center())) << "the box is not over its window";
}

TEST(TransientWindows, OnSwayTheRenamerComesOverTheFullScreenViewerWithTheKeyboard) {
    std::string why;
    if (swayToolsMissing(why))
        GTEST_SKIP() << why;
    // sway as it comes: it gives no focus of its own to a window mapped over a
    // full-screen one, and answers a window's own activation request only by
    // marking it urgent (focus_on_window_activation urgent).
    SwaySession sway;
    Root root;
    std::vector<std::string> env = sway.clientEnv();
    env.push_back("QT_QPA_PLATFORM=wayland");
    ChildProcess pictarn(root.program("pictarn", env, "transient-pictarn-sway.log"));
    const auto viewer = waitForSwayWindow(sway, QStringLiteral("PICTARN"), [](const SwayNode& n) {
        return n.focused && n.fullScreen;
    });
    ASSERT_TRUE(viewer) << "the viewer was never full-screen with the focus";

    // Headless sway's only keyboard is wtype's. It is plugged in a moment
    // before the keys, so that the program knows it when they come, and stays
    // a moment after them, as a real one would, so that the program still has
    // the keyboard when its new window asks for it.
    ASSERT_TRUE(typeUntil(sway, {"-s", "300", "-M", "ctrl", "r", "-m", "ctrl", "-s", "2000"},
                          QStringLiteral("Renomeur")))
        << "the renamer never appeared; sway shows:" << describe(sway);
    const auto renamer = waitForSwayWindow(sway, QStringLiteral("Renomeur"),
                                           [](const SwayNode& n) { return n.focused; });
    EXPECT_TRUE(renamer) << "the renamer never had the focus; sway shows:" << describe(sway);
    const auto stillFull = waitForSwayWindow(sway, QStringLiteral("PICTARN"),
                                             [](const SwayNode& n) { return n.fullScreen; });
    EXPECT_TRUE(stillFull) << "the viewer left full screen";
}
