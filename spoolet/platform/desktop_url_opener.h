// The browser seam on QDesktopServices.
#pragma once

#include "spoolet/platform/url_opener.h"

namespace vorlane::spoolet {

class DesktopUrlOpener final : public UrlOpener {
public:
    void open(const QUrl& url) override;
};

} // namespace vorlane::spoolet
