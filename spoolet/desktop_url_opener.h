// The browser seam on QDesktopServices.
#pragma once

#include "spoolet/url_opener.h"

namespace spoolet {

class DesktopUrlOpener final : public UrlOpener {
public:
    void open(const QUrl& url) override;
};

} // namespace spoolet
