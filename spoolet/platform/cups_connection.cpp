// Connecting with short time-outs, so that a dead or distant scheduler costs
// about a second; destination names and queue URIs.
#include "spoolet/platform/cups_connection.h"

namespace vorlane::spoolet {
namespace {

constexpr int connectMilliseconds = 1000;
constexpr double ioSeconds = 1.0;

int giveUp(http_t*, void*) {
    return 0;
}

const char* noPassword(const char*, http_t*, const char*, const char*, void*) {
    return nullptr;
}

} // namespace

HttpConnection connectToScheduler() {
    cupsSetPasswordCB2(noPassword, nullptr);
    HttpConnection http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                                     1, connectMilliseconds, nullptr));
    if (http)
        httpSetTimeout(http.get(), ioSeconds, giveUp, nullptr);
    return http;
}

QString destinationName(const cups_dest_t& dest) {
    QString name = QString::fromUtf8(dest.name);
    if (dest.instance && *dest.instance)
        name += u'/' + QString::fromUtf8(dest.instance);
    return name;
}

QString queueUri(const QString& queue) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.toUtf8().constData());
    return QString::fromUtf8(uri);
}

} // namespace vorlane::spoolet
