// The whole-file reader: one read within the caller's bound, no partial text on failure.
#include "common/read_txt.h"

#include "common/text_decoding.h"

#include <QString>

namespace vorlane {

posix::FileResult<QString> ReadTxT(const QString& Chemin, const QString& Fichier,
                                   std::size_t maxBytes) {
    const auto bytes = readRequestBytes((Chemin + Fichier).toUtf8(), maxBytes);
    if (!bytes)
        return bytes.error();
    return decodeFileText(*bytes);
}

} // namespace vorlane
