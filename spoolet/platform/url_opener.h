// The seam that hands a web address to the user's browser.
#pragma once

#include <QUrl>

namespace vorlane::spoolet {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const QUrl& url) = 0; // failures are not reported
};

} // namespace vorlane::spoolet
