// The mail window as a screen reader finds it: the real program on X beside an
// accessibility bus, its tree read over that bus (AT-SPI) the way a reader does.
#include "testing/accessibility_bus.h"
#include "testing/child_process.h"
#include "testing/session_bus.h"
#include "testing/x_display.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace vorlane::testing;

// AT-SPI's role numbers that matter here.
constexpr quint32 atspiFrame = 23;  // a top-level window
constexpr quint32 atspiLabel = 29;  // a caption, which names the field it labels
constexpr quint32 atspiWindow = 69; // a window of no other kind

// One object of the tree: the connection that exports it and its path.
struct Node {
    QString service;
    QString path;
};

class AccessibleTree {
public:
    explicit AccessibleTree(const std::string& address)
        : bus_(QDBusConnection::connectToBus(QString::fromStdString(address),
                                             QStringLiteral("sendora-reader"))) {}
    ~AccessibleTree() { QDBusConnection::disconnectFromBus(QStringLiteral("sendora-reader")); }

    bool connected() const { return bus_.isConnected(); }

    // The application's root, once a connection on the bus exports one with children.
    std::optional<Node> application() {
        const QStringList names = bus_.interface()->registeredServiceNames().value();
        for (const QString& name : names) {
            if (!name.startsWith(u':') || name == bus_.baseService())
                continue;
            const Node root{name, QStringLiteral("/org/a11y/atspi/accessible/root")};
            if (!children(root).empty())
                return root;
        }
        return std::nullopt;
    }

    std::vector<Node> children(const Node& node) {
        const QDBusMessage reply = call(node, QStringLiteral("GetChildren"));
        std::vector<Node> out;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return out;
        const auto list = reply.arguments().at(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString service;
            QDBusObjectPath path;
            list.beginStructure();
            list >> service >> path;
            list.endStructure();
            out.push_back({service, path.path()});
        }
        list.endArray();
        return out;
    }

    quint32 role(const Node& node) {
        const QDBusMessage reply = call(node, QStringLiteral("GetRole"));
        return reply.arguments().isEmpty() ? 0 : reply.arguments().at(0).toUInt();
    }

    QString name(const Node& node) {
        QDBusMessage get = QDBusMessage::createMethodCall(
            node.service, node.path, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << QStringLiteral("org.a11y.atspi.Accessible") << QStringLiteral("Name");
        const QDBusMessage reply = bus_.call(get, QDBus::Block, 10'000);
        if (reply.arguments().isEmpty())
            return {};
        return reply.arguments().at(0).value<QDBusVariant>().variant().toString();
    }

    // The first object below `from` (depth first) whose name is `wanted` and
    // that is not a caption, with the chain of objects that leads to it.
    std::optional<std::vector<Node>> find(const Node& from, const QString& wanted, int depth = 0) {
        if (depth > 12)
            return std::nullopt;
        for (const Node& child : children(from)) {
            if (name(child) == wanted && role(child) != atspiLabel)
                return std::vector<Node>{child};
            if (auto below = find(child, wanted, depth + 1)) {
                below->insert(below->begin(), child);
                return below;
            }
        }
        return std::nullopt;
    }

private:
    QDBusMessage call(const Node& node, const QString& method) {
        const QDBusMessage message = QDBusMessage::createMethodCall(
            node.service, node.path, QStringLiteral("org.a11y.atspi.Accessible"), method);
        return bus_.call(message, QDBus::Block, 10'000);
    }

    QDBusConnection bus_;
};

TEST(SendoraScreenReader, TheAttachmentBoxIsAGroupAndItsControlsAreNamedInside) {
    if (!findOnPath("Xvfb") || !SessionBus::installed())
        GTEST_SKIP() << "the screen-reader test needs Xvfb and dbus-daemon";
    QTemporaryDir root;
    XvfbServer x;
    SessionBus session;
    AccessibilityBus accessibility(session);
    ProcessOptions options({binFolder() + "/sendora"},
                           {x.displayEnv(), "QT_QPA_PLATFORM=xcb", session.addressEnv(),
                            "VORLANE_ROOT=" + root.path().toStdString()});
    options.stderrPath = artifactPath("sendora-screen-reader-stderr.txt");
    ChildProcess program(options);
    ASSERT_TRUE(waitForWindow(x.display(), "^Envoi d'Emails via Outlook express !$"))
        << "the mail window never appeared";

    AccessibleTree tree(accessibility.address());
    ASSERT_TRUE(tree.connected());
    std::optional<Node> application;
    for (QDeadlineTimer deadline(30'000); !application && !deadline.hasExpired();
         QThread::msleep(100))
        application = tree.application();
    ASSERT_TRUE(application) << "the program exported no tree on the accessibility bus";

    for (const QString& control :
         {QString::fromUtf8("Pièce jointe:"), QStringLiteral("Parcourir")}) {
        std::optional<std::vector<Node>> chain;
        for (QDeadlineTimer deadline(10'000); !chain && !deadline.hasExpired();
             QThread::msleep(100))
            chain = tree.find(*application, control);
        ASSERT_TRUE(chain) << control.toStdString() << " is not in the tree";
        // Below the window itself (the first below the application) nothing
        // on the way to the control may look like another window.
        ASSERT_GE(chain->size(), 3u) << control.toStdString() << " lies in no box";
        for (std::size_t i = 1; i + 1 < chain->size(); ++i) {
            const quint32 role = tree.role((*chain)[i]);
            EXPECT_NE(role, atspiFrame) << "a box around " << control.toStdString();
            EXPECT_NE(role, atspiWindow) << "a box around " << control.toStdString();
        }
    }
}

} // namespace
