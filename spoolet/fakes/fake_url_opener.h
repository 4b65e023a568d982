// A browser for tests: records the addresses it was asked to open.
#pragma once

#include "spoolet/platform/url_opener.h"

#include <vector>

namespace vorlane::spoolet::fakes {

class FakeUrlOpener final : public UrlOpener {
public:
    void open(const QUrl& url) override { opened.push_back(url); }
    std::vector<QUrl> opened;
};

} // namespace vorlane::spoolet::fakes
