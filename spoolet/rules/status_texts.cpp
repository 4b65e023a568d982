// Printer and job status texts, in the order the flags are tested.
#include "spoolet/rules/status_texts.h"

#include "spoolet/rules/cups_mapping.h"
#include "spoolet/rules/status_flags.h"

#include <array>
#include <utility>

namespace vorlane::spoolet {
namespace {

constexpr std::array<FlagText, 23> printerFlags{{
    {printer_status::BUSY, u"Occupée   "},
    {printer_status::DOOR_OPEN, u"Porte de L'imprimante Ouverte  "},
    {printer_status::ERROR, u"Erreur imprimante  "},
    {printer_status::INITIALIZING, u"Initialisation   "},
    {printer_status::IO_ACTIVE, u"I/O Active  "},
    {printer_status::MANUAL_FEED, u"Alimentation Manuelle   "},
    {printer_status::NO_TONER, u"Pas de Toner  "},
    {printer_status::NOT_AVAILABLE, u"Not Available  "},
    {printer_status::OFFLINE, u"hors Ligne  "},
    {printer_status::OUT_OF_MEMORY, u"Out of Memory  "},
    {printer_status::OUTPUT_BIN_FULL, u"Output Bin Full  "},
    {printer_status::PAGE_PUNT, u"Page Punt  "},
    {printer_status::PAPER_JAM, u"Bourrage  "},
    {printer_status::PAPER_OUT, u"Paper Out  "},
    {printer_status::PAPER_PROBLEM, u"Page Problem  "},
    {printer_status::PAUSED, u"Pause  "},
    {printer_status::PENDING_DELETION, u"Pending Deletion  "},
    {printer_status::PRINTING, u"Printing  "},
    {printer_status::PROCESSING, u"Processing  "},
    {printer_status::TONER_LOW, u"Toner Low  "},
    {printer_status::USER_INTERVENTION, u"User Intervention  "},
    {printer_status::WAITING, u"Waiting  "},
    {printer_status::WARMING_UP, u"Warming Up  "},
}};

constexpr std::array<FlagText, 7> jobFlags{{
    {job_status::SPOOLING, u"Spooler  "},
    {job_status::OFFLINE, u"hors ligne "},
    {job_status::PAUSED, u"Pause  "},
    {job_status::ERROR, u"Erreur  "},
    {job_status::PAPEROUT, u"Paper Out  "},
    {job_status::PRINTING, u"Impression  "},
    {job_status::USER_INTERVENTION, u"besion de l'intervention de l'utilisateur  "},
}};

QString flagTexts(std::span<const FlagText> table, std::uint32_t flags) {
    QString text;
    for (const auto& entry : table)
        if (flags & entry.flag)
            text += QString::fromUtf16(entry.text);
    return text;
}

// Numbers are shown as the spooler's signed 32-bit values.
QString signedDecimal(std::uint32_t value) {
    return QString::number(static_cast<std::int32_t>(value));
}

constexpr qsizetype pointerStringLength = 256;
constexpr qsizetype statusStringLength = 511;

} // namespace

std::span<const FlagText> printerFlagTexts() {
    return printerFlags;
}

std::span<const FlagText> jobFlagTexts() {
    return jobFlags;
}

QString PrinterStatusText(std::uint32_t flags) {
    if (flags == 0)
        return QStringLiteral("Etat de l'imprimante = prêt") + crLf;
    QString text = flagTexts(printerFlags, flags);
    if (text.isEmpty())
        text = QStringLiteral("Unknown Status of ") + signedDecimal(flags);
    return QStringLiteral("Printer Status = ") + text + crLf;
}

QString JobStatusText(const JobRecord& job) {
    if (job.statusText)
        return StatusStringFromPointer(*job.statusText);
    if (job.status == 0)
        return QStringLiteral("Prêt!  ") + crLf;
    QString text = flagTexts(jobFlags, job.status);
    if (text.isEmpty())
        text = QStringLiteral(" Etat inconnu ") + signedDecimal(job.status);
    return text;
}

QString TrimNull(QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

QString StringFromPointer(const std::optional<QString>& text) {
    if (!text)
        return QStringLiteral(" ");
    QString copy = text->left(pointerStringLength);
    return TrimNull(copy);
}

QString StatusStringFromPointer(const QString& text) {
    QString copy = text;
    TrimNull(copy);
    copy.truncate(statusStringLength);
    return copy;
}

QString printerBlock(const PrinterRecord& printer) {
    // Whatever the spooler hands out, a password in the port never reaches the
    // window; it is cut out before the field is cut to length, so that no
    // part of it is left behind.
    std::optional<QString> port = printer.port;
    if (port)
        port = withoutCredentials(*port);
    return PrinterStatusText(printer.status) + QStringLiteral("Nom de l imprimante = ") +
           StringFromPointer(printer.name) + crLf +
           QStringLiteral("Nom du driver d imprimante = ") + StringFromPointer(printer.driver) +
           crLf + QStringLiteral("ip ou nom de l imrimante = ") + StringFromPointer(port) + crLf;
}

QString jobBlocks(const std::vector<JobRecord>& jobs) {
    if (jobs.empty())
        return QStringLiteral("Pas de travail(s) impression!");
    QString text;
    for (const auto& job : jobs)
        text += QStringLiteral("Job ID = ") + QString::number(job.jobId) + crLf +
                QStringLiteral("Total Pages = ") + QString::number(job.totalPages) + crLf +
                JobStatusText(job) + crLf;
    return text;
}

} // namespace vorlane::spoolet
