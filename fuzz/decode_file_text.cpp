// Request-file decoding: any bytes decode, nothing is lost or invented.
#include "common/text_decoding.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = vorlane::decodeFileText(bytes);
    // Valid UTF-8 comes back byte for byte; anything else is one character a byte.
    if (text.toUtf8() != bytes && text.size() != bytes.size())
        std::abort();
    return 0;
}
