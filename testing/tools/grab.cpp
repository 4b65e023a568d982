// vorlane_grab <window-id|0> <out.png>: saves what an X window (0: the whole
// screen) shows. Used by the tests' screenshots.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vorlane_grab <window-id|0> <out.png>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    const WId window = QString::fromLocal8Bit(argv[1]).toULongLong();
    const QPixmap shot = screen->grabWindow(window);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[2]), "PNG"))
        return 1;
    return 0;
}
