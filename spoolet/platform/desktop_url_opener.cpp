// Opens addresses with the desktop's default browser.
#include "spoolet/platform/desktop_url_opener.h"

#include <QDesktopServices>

namespace vorlane::spoolet {

void DesktopUrlOpener::open(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

} // namespace vorlane::spoolet
