// The layouts' scale, taken from the desktop's font.
#pragma once

class QFont;

namespace vorlane {

// How many times more room than the reference font (DejaVu Sans 9 pt at 96
// dots per inch, the font a Debian desktop gives when it sets none) text in
// this font needs, across and down, whichever is more: 1 for the reference and
// for anything smaller, at most 4, so that no setting makes a window larger
// than a screen can hold several times over.
double fontScale(const QFont& font);

// Sets the twips scale from the application's font, which the desktop's
// platform theme provides (its settings, XSETTINGS or its configuration
// files). Called once at start, before the first window.
void scaleTwipsToDesktopFont();

} // namespace vorlane
