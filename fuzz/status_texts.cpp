// Printer monitor texts and profile key lists under any spooler answers, names
// and buffers: no crash, the key-list loop ends, CRLF line ends and no NUL,
// flag texts in the order of the program's tables, every job listed in order,
// no credentials. The exact texts are the unit tests' business.
#include "spoolet/rules/status_texts.h"

#include "spoolet/fakes/fake_spooler.h"
#include "spoolet/rules/check_printer.h"
#include "spoolet/rules/cups_mapping.h"
#include "spoolet/rules/profile_rules.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <utility>

namespace {

using namespace vorlane::spoolet;

// The input is lines:
//   0  "<outcome> <error> <job repeat> <stretch>"; outcome bits 0-1: the
//      default printer (0 named, 1 none, 2 error with a name, 3 error without),
//      bits 2-3: the printer query (0 a record, 1 open, 2 first query, 3 query
//      fails), bit 4: the job query fails
//   1  printer status flags (decimal or 0x hex)
//   2  default printer name, 3 printer name, 4 driver, 5 port ("!" alone: absent)
//   6  a key-name buffer, 7 a "PrinterPorts" value, 8 a key buffer size
//   9+ jobs: "<id> <pages> <flags>[ <status text>]"
// In texts "|" stands for NUL too, so that seeds stay plain text; the names
// are repeated <stretch> times to reach past the record's limits.
struct Lines {
    QList<QByteArray> lines;
    QByteArray at(qsizetype i) const { return i < lines.size() ? lines[i] : QByteArray(); }
    QString text(qsizetype i, int stretch = 1) const {
        QByteArray bytes = at(i);
        bytes.replace('|', '\0');
        return QString::fromLatin1(bytes).repeated(stretch);
    }
    std::optional<QString> field(qsizetype i, int stretch) const {
        if (at(i) == "!")
            return std::nullopt;
        return text(i, stretch);
    }
};

void check(bool property) {
    if (!property)
        std::abort();
}

QList<QByteArray> words(const QByteArray& line, int most) {
    QList<QByteArray> out;
    qsizetype from = 0;
    while (out.size() + 1 < most) {
        const qsizetype blank = line.indexOf(' ', from);
        if (blank < 0)
            break;
        out.append(line.mid(from, blank - from));
        from = blank + 1;
    }
    out.append(line.mid(from));
    return out;
}

std::uint32_t flagsOf(const QByteArray& word) {
    return static_cast<std::uint32_t>(word.trimmed().toULongLong(nullptr, 0));
}

// The texts of the set flags, in the order of the program's own table.
QString inTableOrder(std::span<const FlagText> table, std::uint32_t flags) {
    QString text;
    for (const auto& entry : table)
        if (flags & entry.flag)
            text += QString::fromUtf16(entry.text);
    return text;
}

std::uint32_t allFlags(std::span<const FlagText> table) {
    std::uint32_t all = 0;
    for (const auto& entry : table)
        all |= entry.flag;
    return all;
}

// Every line break is CRLF, and no NUL is shown.
void checkLineEnds(const QString& text) {
    check(!text.contains(QChar(u'\0')));
    for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1))
        check(at > 0 && text[at - 1] == u'\r');
}

// The user name and password of a URI ("user:secret" of
// "ipp://user:secret@host/"), when it carries any.
std::optional<QString> credentialsOf(const QString& uri) {
    const qsizetype scheme = uri.indexOf(QStringLiteral("://"));
    if (scheme < 0)
        return std::nullopt;
    qsizetype end = uri.size();
    for (const QChar stop : {u'/', u'?', u'#'})
        if (const qsizetype at = uri.indexOf(stop, scheme + 3); at >= 0 && at < end)
            end = at;
    const qsizetype at = uri.lastIndexOf(u'@', end - 1);
    if (at < scheme + 3)
        return std::nullopt;
    return uri.mid(scheme + 3, at - scheme - 3 + 1);
}

void checkPrinterCheck(const Lines& in) {
    const QList<QByteArray> head = words(in.at(0), 4);
    const int outcome = head.value(0).toInt();
    const int error = head.value(1).toInt();
    const int repeat = std::clamp(head.value(2).toInt(), 1, 1000);
    const int stretch = std::clamp(head.value(3).toInt(), 1, 64);

    // Every answer is set from the input below.
    fakes::FakeSpooler spooler;
    const std::optional<QString> defaultName = in.field(2, stretch);
    switch (outcome & 3) {
    case 0:
        spooler.current = {defaultName.value_or(QString()), std::nullopt};
        break;
    case 1:
        spooler.current = {};
        break;
    case 2:
        spooler.current = {defaultName.value_or(QString()), error};
        break;
    default:
        spooler.current = {std::nullopt, error};
        break;
    }
    PrinterRecord record{flagsOf(in.at(1)), in.field(3, stretch), in.field(4, stretch),
                         in.field(5, stretch)};
    const int printerStep = (outcome >> 2) & 3;
    if (printerStep == 0)
        spooler.printerAnswer = record;
    else
        spooler.printerAnswer = SpoolerFailure{static_cast<SpoolerStep>(printerStep - 1), error};
    std::vector<JobRecord> jobs;
    for (qsizetype i = 9; i < in.lines.size(); ++i) {
        const QList<QByteArray> w = words(in.at(i), 4);
        JobRecord job{w.value(0).toInt(), w.value(1).toInt(), flagsOf(w.value(2)), std::nullopt};
        if (w.size() == 4) {
            QByteArray text = w[3];
            text.replace('|', '\0');
            job.statusText = QString::fromLatin1(text).repeated(stretch);
        }
        jobs.push_back(job);
    }
    // Long queues: the listed jobs again and again, up to a thousand.
    if (!jobs.empty() && repeat > 1) {
        const std::vector<JobRecord> once = jobs;
        const std::size_t wanted =
            std::min<std::size_t>(static_cast<std::size_t>(repeat) * once.size(), 1000);
        while (jobs.size() < wanted)
            jobs.push_back(once[jobs.size() % once.size()]);
    }
    const bool jobsFail = outcome & 16;
    if (jobsFail)
        spooler.jobsAnswer = SpoolerFailure{SpoolerStep::Query, error};
    else
        spooler.jobsAnswer = jobs;

    QString printerText, jobText;
    CheckPrinter(spooler, printerText, jobText);
    checkLineEnds(printerText);
    checkLineEnds(jobText);
    if (printerText.isEmpty())
        return;

    // The printer's flags in table order, right after the line's opening words.
    check(printerText.endsWith(QStringLiteral("\r\n")));
    const QString flagged = inTableOrder(printerFlagTexts(), record.status);
    if (!flagged.isEmpty())
        check(printerText.startsWith(QStringLiteral("Printer Status = ") + flagged +
                                     QStringLiteral("\r\n")));

    // The port is shown without its user name and password (judged where
    // they appear nowhere else in the record).
    if (record.port) {
        const std::optional<QString> secret = credentialsOf(*record.port);
        const auto holds = [&](const std::optional<QString>& field, qsizetype from = 0) {
            return field && field->indexOf(*secret, from) >= 0;
        };
        if (secret && !holds(record.name) && !holds(record.driver) &&
            !holds(record.port, record.port->indexOf(*secret) + 1))
            check(!printerText.contains(*secret));
    }
    if (jobText.isEmpty() || jobs.empty())
        return;

    // Every job, in the spooler's order, each with its flags in table order
    // when the spooler gave no text of its own.
    qsizetype at = 0;
    for (const auto& job : jobs) {
        const QString head = QStringLiteral("Job ID = ") + QString::number(job.jobId) +
                             QStringLiteral("\r\nTotal Pages = ") +
                             QString::number(job.totalPages) + QStringLiteral("\r\n");
        at = jobText.indexOf(head, at);
        check(at >= 0);
        at += head.size();
        const QString jobFlagged = inTableOrder(jobFlagTexts(), job.status);
        if (!job.statusText && !jobFlagged.isEmpty())
            check(QStringView(jobText).mid(at).startsWith(jobFlagged + QStringLiteral("\r\n")));
    }
    check(jobText.endsWith(QStringLiteral("\r\n")));
}

void checkKeyLists(const Lines& in) {
    const QString buffer = in.text(6);
    // The list loop ends on any buffer (a hang is the fuzzer's time-out) and
    // keeps every name that has its closing NUL, in order.
    const QStringList names = keyNamesFromBuffer(buffer);
    const qsizetype lastNul = buffer.lastIndexOf(QChar(u'\0'));
    if (lastNul < 0) {
        check(names.isEmpty());
    } else {
        check(names.join(QChar(u'\0')) + QChar(u'\0') == buffer.left(lastNul + 1));
    }

    // The names laid into a buffer of any size come back whole when they fit,
    // else as their first names, the cut one dropped.
    const int size = std::clamp(in.at(8).trimmed().toInt(), -4, 20000);
    const QString laid = profileKeyNamesBuffer(names, size);
    const QStringList back = keyNamesFromBuffer(laid);
    qsizetype needed = 1;
    for (const auto& n : names)
        needed += n.size() + 1;
    if (needed <= size) {
        check(back == names);
    } else {
        check(laid.size() == std::max(size - 2, 0));
        check(back.size() <= names.size());
        for (qsizetype i = 0; i < back.size(); ++i)
            check(back[i] == names[i]);
    }
}

void checkPrinterPorts(const Lines& in) {
    const QString value = in.text(7);
    const PrinterPorts fields = ParsePrinterPorts(value);
    check(!fields.driver.contains(u',') && !fields.port.contains(u','));
    const qsizetype commas = value.count(u',');
    if (commas == 0)
        check(fields.driver.isEmpty() && fields.port.isEmpty());
    else if (commas == 1)
        check(fields.port.isEmpty() && value.startsWith(fields.driver + u','));
    else
        check(value.startsWith(fields.driver + u',' + fields.port + u','));

    // The value as the profile hands it over: cut to its buffer, NUL, blanks.
    const QString shaped = profileValueBuffer(value);
    check(shaped.size() == valueBufferSize);
    check(shaped.startsWith(value.left(valueBufferSize - 1) + QChar(u'\0')));

    // The same text as a URI: a destination's value keeps its field layout,
    // shows no credentials, and a "Device" value built from it names the
    // destination again.
    check(!credentialsOf(withoutCredentials(value)));
    const PrinterPorts ours = ParsePrinterPorts(printerPortsValue(value));
    check(ours.driver == QStringLiteral("cups"));
    const QString name = in.text(3);
    check(destinationFromDevice(deviceValue(name, ours.driver, ours.port)) ==
          (name.isEmpty() ? std::nullopt : std::optional<QString>(name)));

    // Scheduler keywords only ever give flags of the tables.
    const QStringList reasons = in.text(4).split(u' ');
    const std::uint32_t printerFlags = printerStatusFlags(in.text(5), reasons);
    check((printerFlags & ~allFlags(printerFlagTexts())) == 0);
    // and the flags only warnings gave are some of them.
    check((printerWarningFlags(in.text(5), reasons) & ~printerFlags) == 0);
    check((jobStatusFlags(in.text(5), reasons) & ~allFlags(jobFlagTexts())) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const Lines in{QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n')};
    checkPrinterCheck(in);
    checkKeyLists(in);
    checkPrinterPorts(in);
    return 0;
}
