// The one table from scheduler states and reasons to status flags.
#include "spoolet/rules/cups_mapping.h"

#include "spoolet/rules/status_flags.h"

#include <array>
#include <string_view>

namespace vorlane::spoolet {
namespace {

enum class Attribute { PrinterState, PrinterReason, JobState, JobReason };

struct Mapping {
    Attribute attribute;
    std::u16string_view value;
    std::uint32_t flag;
};

using namespace std::string_view_literals;

constexpr std::array mappings{
    Mapping{Attribute::PrinterState, u"processing"sv, printer_status::PRINTING},
    Mapping{Attribute::PrinterState, u"stopped"sv, printer_status::PAUSED},
    Mapping{Attribute::PrinterReason, u"paused"sv, printer_status::PAUSED},
    Mapping{Attribute::PrinterReason, u"media-empty"sv, printer_status::PAPER_OUT},
    Mapping{Attribute::PrinterReason, u"media-needed"sv, printer_status::PAPER_OUT},
    Mapping{Attribute::PrinterReason, u"media-jam"sv, printer_status::PAPER_JAM},
    Mapping{Attribute::PrinterReason, u"toner-empty"sv, printer_status::NO_TONER},
    Mapping{Attribute::PrinterReason, u"marker-supply-empty"sv, printer_status::NO_TONER},
    Mapping{Attribute::PrinterReason, u"toner-low"sv, printer_status::TONER_LOW},
    Mapping{Attribute::PrinterReason, u"marker-supply-low"sv, printer_status::TONER_LOW},
    Mapping{Attribute::PrinterReason, u"door-open"sv, printer_status::DOOR_OPEN},
    Mapping{Attribute::PrinterReason, u"cover-open"sv, printer_status::DOOR_OPEN},
    Mapping{Attribute::PrinterReason, u"offline"sv, printer_status::OFFLINE},
    Mapping{Attribute::PrinterReason, u"output-area-full"sv, printer_status::OUTPUT_BIN_FULL},
    Mapping{Attribute::PrinterReason, u"shutdown"sv, printer_status::NOT_AVAILABLE},
    Mapping{Attribute::JobState, u"pending-held"sv, job_status::PAUSED},
    Mapping{Attribute::JobState, u"processing"sv, job_status::PRINTING},
    Mapping{Attribute::JobState, u"processing-stopped"sv, job_status::PAUSED},
    Mapping{Attribute::JobState, u"aborted"sv, job_status::ERROR},
    Mapping{Attribute::JobReason, u"job-incoming"sv, job_status::SPOOLING},
    Mapping{Attribute::JobReason, u"job-spooling"sv, job_status::SPOOLING},
    Mapping{Attribute::JobReason, u"job-printing"sv, job_status::PRINTING},
    Mapping{Attribute::JobReason, u"printer-stopped"sv, job_status::OFFLINE},
    Mapping{Attribute::JobReason, u"aborted-by-system"sv, job_status::ERROR},
};

std::uint32_t lookup(Attribute attribute, const QString& value) {
    std::uint32_t flags = 0;
    const std::u16string_view text(reinterpret_cast<const char16_t*>(value.utf16()),
                                   static_cast<std::size_t>(value.size()));
    for (const auto& m : mappings)
        if (m.attribute == attribute && m.value == text)
            flags |= m.flag;
    return flags;
}

// A keyword without a severity end is an error.
bool isError(const QString& reason) {
    return !reason.endsWith(QStringLiteral("-report")) &&
           !reason.endsWith(QStringLiteral("-warning"));
}

// A reason keyword with its severity end ("-report", "-warning", "-error")
// looked up by its base; an unknown reason that is an error still counts as one.
std::uint32_t reasonFlags(Attribute attribute, const QString& reason, std::uint32_t errorFlag) {
    QString base = reason;
    bool endsInError = false;
    for (const auto* end : {u"-report", u"-warning", u"-error"}) {
        const QString suffix = QString::fromUtf16(end);
        if (base.endsWith(suffix)) {
            endsInError = suffix == QStringLiteral("-error");
            base.chop(suffix.size());
            break;
        }
    }
    const std::uint32_t flags = lookup(attribute, base);
    return flags == 0 && endsInError ? errorFlag : flags;
}

} // namespace

std::uint32_t printerStatusFlags(const QString& printerState, const QStringList& reasons) {
    std::uint32_t flags = lookup(Attribute::PrinterState, printerState);
    for (const auto& reason : reasons)
        flags |= reasonFlags(Attribute::PrinterReason, reason, printer_status::ERROR);
    return flags;
}

std::uint32_t printerWarningFlags(const QString& printerState, const QStringList& reasons) {
    std::uint32_t warned = 0;
    std::uint32_t errors = lookup(Attribute::PrinterState, printerState);
    for (const auto& reason : reasons) {
        const std::uint32_t flags =
            reasonFlags(Attribute::PrinterReason, reason, printer_status::ERROR);
        (isError(reason) ? errors : warned) |= flags;
    }
    return warned & ~errors;
}

std::uint32_t jobStatusFlags(const QString& jobState, const QStringList& reasons) {
    std::uint32_t flags = lookup(Attribute::JobState, jobState);
    for (const auto& reason : reasons)
        flags |= reasonFlags(Attribute::JobReason, reason, job_status::ERROR);
    return flags;
}

QString withoutCredentials(const QString& uri) {
    const qsizetype scheme = uri.indexOf(QStringLiteral("://"));
    if (scheme < 0)
        return uri;
    const qsizetype authority = scheme + 3;
    qsizetype end = uri.size();
    for (const QChar stop : {u'/', u'?', u'#'}) {
        const qsizetype at = uri.indexOf(stop, authority);
        if (at >= 0 && at < end)
            end = at;
    }
    const qsizetype at = uri.lastIndexOf(u'@', end - 1);
    if (at < authority)
        return uri;
    return uri.left(authority) + uri.mid(at + 1);
}

QString printerPortsValue(const QString& uri) {
    QString port = withoutCredentials(uri);
    port.replace(u',', QStringLiteral("%2C"));
    return QStringLiteral("cups,") + port + QStringLiteral(",15,45");
}

std::optional<QString> destinationFromDevice(const QString& device) {
    const qsizetype last = device.lastIndexOf(u',');
    if (last <= 0)
        return std::nullopt;
    const qsizetype second = device.lastIndexOf(u',', last - 1);
    if (second <= 0)
        return std::nullopt;
    return device.left(second);
}

} // namespace vorlane::spoolet
