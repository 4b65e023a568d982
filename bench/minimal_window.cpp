// The floor of the window-start rows: a bare Qt label, the least a Qt Widgets
// program maps and paints.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Vorlane"));
    window.setWindowTitle(QStringLiteral("minimal"));
    window.resize(400, 300);
    window.show();
    return app.exec();
}
