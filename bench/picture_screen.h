// The viewer's display path as the picture rows run it: AfficheImage into a
// full-HD picture box, then the box painted.
#pragma once

#include "pictarn/platform/qt_picture_loader.h"
#include "pictarn/ui/picture_box.h"

#include <QString>

namespace vorlane::bench {

class PictureScreen {
public:
    static constexpr int width = 1920;
    static constexpr int height = 1080;

    PictureScreen(); // needs a QApplication
    // Loads, fits and draws the picture, and paints the box at once. False
    // when the picture could not be shown.
    bool show(const QString& path);

private:
    vorlane::pictarn::PictureBox box_;
    vorlane::pictarn::QtPictureLoader loader_;
};

} // namespace vorlane::bench
