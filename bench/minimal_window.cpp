// The floor of the window-start rows: a bare Qt label, the least a Qt Widgets
// program maps and paints; with --full-screen, over its whole screen, as the
// viewer's window is.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <cstring>

int main(int argc, char** argv) {
    const bool fullScreen = argc > 1 && std::strcmp(argv[1], "--full-screen") == 0;
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Vorlane"));
    window.setWindowTitle(QStringLiteral("minimal"));
    if (fullScreen) {
        // As the viewer does: with no window manager to size it, a window
        // asking for full screen keeps its own size.
        window.setGeometry(window.screen()->geometry());
        window.showFullScreen();
    } else {
        window.resize(400, 300);
        window.show();
    }
    return app.exec();
}
