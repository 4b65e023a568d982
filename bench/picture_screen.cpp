// One picture shown the way the viewer shows it, painted synchronously.
#include "bench/picture_screen.h"

#include "pictarn/ui/module_img.h"

#include <QFile>

namespace vorlane::bench {

PictureScreen::PictureScreen() {
    box_.resize(width, height);
    box_.show();
}

bool PictureScreen::show(const QString& path) {
    if (!vorlane::pictarn::AfficheImage(QFile::encodeName(path), box_, -1, loader_, QString()))
        return false;
    // repaint() paints now, into the window's backing store, instead of on
    // the next pass of the event loop.
    box_.repaint();
    return box_.hasPicture();
}

} // namespace vorlane::bench
