// Reading the transport's two settings from their environment texts.
#include "sendora/rules/sendmail_settings.h"

namespace vorlane::sendora {

QString sendmailProgram(const QString& environmentValue) {
    return environmentValue.isEmpty() ? QStringLiteral("/usr/sbin/sendmail") : environmentValue;
}

std::chrono::milliseconds sendmailLimit(const QString& environmentValue) {
    bool ok = false;
    const qlonglong seconds = environmentValue.trimmed().toLongLong(&ok);
    // A day is far more than any hand-over needs and keeps the sum in range.
    if (!ok || seconds <= 0 || seconds > 86400)
        return defaultSendmailLimit;
    return std::chrono::seconds(seconds);
}

} // namespace vorlane::sendora
