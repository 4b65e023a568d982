// What a JPEG's header says about the memory its decoding takes.
#pragma once

#include <QByteArray>

namespace vorlane::pictarn {

// True when head, the first bytes of a JPEG file, shows a picture coded in
// one interleaved sequential scan: the decoder then works through it a few
// lines at a time. Progressive files, files whose components come in
// separate scans, and anything this walk cannot follow up to the first scan
// make the decoder hold every coefficient of the whole picture at once
// (about two bytes a pixel and component, whatever size it is asked to
// decode at), so they are answered false.
bool isSingleScanJpeg(const QByteArray& head);

} // namespace vorlane::pictarn
