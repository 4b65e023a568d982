// vorlane_bench_picture <file>: shows one picture the viewer's way and exits,
// so that the benchmark reads the peak memory of that load alone.
#include "bench/picture_screen.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    int qtArgc = 3;
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    char* qtArgv[] = {argv[0], platform, offscreen, nullptr};
    QApplication app(qtArgc, qtArgv);
    vorlane::bench::PictureScreen screen;
    return screen.show(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
