// vorlane_demo_window <title>: a plain window with a label, for the X fixtures' own tests.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("demo"));
    label.setWindowTitle(label.text());
    label.setAlignment(Qt::AlignCenter);
    label.setStyleSheet(QStringLiteral("background: #2060c0; color: white; font-size: 24px;"));
    label.resize(320, 200);
    label.show();
    return app.exec();
}
