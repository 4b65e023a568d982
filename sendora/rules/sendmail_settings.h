// Which sendmail program the real transport starts, and how long it may take.
#pragma once

#include <QString>
#include <chrono>

namespace vorlane::sendora {

inline constexpr std::chrono::seconds defaultSendmailLimit{60};

// $VORLANE_SENDMAIL's value when set and not empty, else /usr/sbin/sendmail.
QString sendmailProgram(const QString& environmentValue);

// $VORLANE_SENDMAIL_TIMEOUT's value: a whole number of seconds above zero;
// anything else (unset, empty, not a number, zero, negative) gives 60 s.
std::chrono::milliseconds sendmailLimit(const QString& environmentValue);

} // namespace vorlane::sendora
