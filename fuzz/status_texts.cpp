// Printer monitor texts and profile key lists: any spooler answers, names and
// buffers give the documented texts (CRLF line ends, flag texts in table
// order, every job listed) and the key-list loop always ends.
#include "spoolet/status_texts.h"

#include "spoolet/check_printer.h"
#include "spoolet/cups_mapping.h"
#include "spoolet/profile_rules.h"
#include "spoolet/tests/fake_spooler.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

using namespace spoolet;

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

// The tables in the order their flags are tested, kept apart from the
// program's own so that a reordered or mistyped entry shows.
struct FlagText {
    std::uint32_t flag;
    const char16_t* text;
};

constexpr std::array<FlagText, 23> kPrinterOrder{{
    {0x200, u"Occupée   "},
    {0x400000, u"Porte de L'imprimante Ouverte  "},
    {0x2, u"Erreur imprimante  "},
    {0x8000, u"Initialisation   "},
    {0x100, u"I/O Active  "},
    {0x20, u"Alimentation Manuelle   "},
    {0x40000, u"Pas de Toner  "},
    {0x1000, u"Not Available  "},
    {0x80, u"hors Ligne  "},
    {0x200000, u"Out of Memory  "},
    {0x800, u"Output Bin Full  "},
    {0x80000, u"Page Punt  "},
    {0x8, u"Bourrage  "},
    {0x10, u"Paper Out  "},
    {0x40, u"Page Problem  "},
    {0x1, u"Pause  "},
    {0x4, u"Pending Deletion  "},
    {0x400, u"Printing  "},
    {0x4000, u"Processing  "},
    {0x20000, u"Toner Low  "},
    {0x100000, u"User Intervention  "},
    {0x2000, u"Waiting  "},
    {0x10000, u"Warming Up  "},
}};

constexpr std::array<FlagText, 7> kJobOrder{{
    {0x8, u"Spooler  "},
    {0x20, u"hors ligne "},
    {0x1, u"Pause  "},
    {0x2, u"Erreur  "},
    {0x40, u"Paper Out  "},
    {0x10, u"Impression  "},
    {0x400, u"besion de l'intervention de l'utilisateur  "},
}};

template <std::size_t N>
QString inOrder(const std::array<FlagText, N>& table, std::uint32_t flags) {
    QString text;
    for (const auto& entry : table)
        if (flags & entry.flag)
            text += QString::fromUtf16(entry.text);
    return text;
}

template <std::size_t N> std::uint32_t allFlags(const std::array<FlagText, N>& table) {
    std::uint32_t all = 0;
    for (const auto& entry : table)
        all |= entry.flag;
    return all;
}

QString signedText(std::uint32_t value) {
    return QString::number(static_cast<std::int32_t>(value));
}

QString upToNul(const QString& text, qsizetype most) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return text.left(nul >= 0 ? std::min(nul, most) : most);
}

QString expectedPrinterLine(std::uint32_t flags) {
    if (flags == 0)
        return QStringLiteral("Etat de l'imprimante = prêt\r\n");
    QString text = inOrder(kPrinterOrder, flags);
    if (text.isEmpty())
        text = QStringLiteral("Unknown Status of ") + signedText(flags);
    return QStringLiteral("Printer Status = ") + text + QStringLiteral("\r\n");
}

QString expectedField(const std::optional<QString>& text) {
    return text ? upToNul(*text, 256) : QStringLiteral(" ");
}

QString expectedJobStatus(const JobRecord& job) {
    if (job.statusText)
        return upToNul(*job.statusText, 511);
    if (job.status == 0)
        return QStringLiteral("Prêt!  \r\n");
    const QString text = inOrder(kJobOrder, job.status);
    return text.isEmpty() ? QStringLiteral(" Etat inconnu ") + signedText(job.status) : text;
}

void checkJobBlocks(const QString& jobText, const std::vector<JobRecord>& jobs) {
    if (jobs.empty()) {
        check(jobText == QStringLiteral("Pas de travail(s) impression!"));
        return;
    }
    // Every job, in the spooler's order, and nothing after the last block.
    qsizetype at = 0;
    for (const auto& job : jobs) {
        const QString block = QStringLiteral("Job ID = ") + QString::number(job.jobId) +
                              QStringLiteral("\r\nTotal Pages = ") +
                              QString::number(job.totalPages) + QStringLiteral("\r\n") +
                              expectedJobStatus(job) + QStringLiteral("\r\n");
        check(QStringView(jobText).mid(at).startsWith(block));
        at += block.size();
    }
    check(at == jobText.size());
    check(jobText.endsWith(QStringLiteral("\r\n")));
}

void checkPrinterCheck(const Lines& in) {
    const QList<QByteArray> head = words(in.at(0), 4);
    const int outcome = head.value(0).toInt();
    const int error = head.value(1).toInt();
    const int repeat = std::clamp(head.value(2).toInt(), 1, 1000);
    const int stretch = std::clamp(head.value(3).toInt(), 1, 64);

    // Every answer is set from the input below.
    spoolet::testing::FakeSpooler spooler;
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
    const QString result = CheckPrinter(spooler, printerText, jobText);
    check(spooler.defaultCalls == 1);
    const QString errorText = QString::number(error);

    // Without a printer to ask, nothing else is asked and nothing is shown.
    if ((outcome & 3) != 0) {
        check(spooler.asked.empty() && spooler.jobsAsked.empty());
        check(printerText.isEmpty() && jobText.isEmpty());
        if ((outcome & 3) == 1)
            check(result == kNoDefaultPrinter);
        else
            check(result == QStringLiteral("Cannot open printer ") +
                                spooler.current.name.value_or(QString()) +
                                QStringLiteral(", Error: ") + errorText);
        return;
    }
    const QString name = *spooler.current.name;
    check(spooler.asked == std::vector<QString>{name});

    if (printerStep != 0) {
        check(spooler.jobsAsked.empty() && printerText.isEmpty() && jobText.isEmpty());
        const QString expected[] = {
            QStringLiteral("Cannot open printer ") + name + QStringLiteral(", Error: ") + errorText,
            QStringLiteral(" > GetPrinter Failed on initial call! <"),
            QStringLiteral("Couldn't get Printer Status!  Error = ") + errorText};
        check(result == expected[printerStep - 1]);
        return;
    }

    const QString block =
        expectedPrinterLine(record.status) + QStringLiteral("Nom de l imprimante = ") +
        expectedField(record.name) + QStringLiteral("\r\nNom du driver d imprimante = ") +
        expectedField(record.driver) + QStringLiteral("\r\nip ou nom de l imrimante = ") +
        expectedField(record.port) + QStringLiteral("\r\n");
    check(printerText == block);
    check(!printerText.contains(QChar(u'\0')));
    check(spooler.jobsAsked == std::vector<QString>{name});

    if (jobsFail) {
        check(result ==
              QStringLiteral(" > EnumJobs Failed on second call! <  Error = ") + errorText);
        check(jobText.isEmpty());
        return;
    }
    check(result == QStringLiteral("Etat de l'imprimante"));
    checkJobBlocks(jobText, jobs);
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
    check(shaped.size() == kValueBufferSize);
    check(shaped.startsWith(value.left(kValueBufferSize - 1) + QChar(u'\0')));

    // The same text as a URI: a destination's value keeps its field layout,
    // shows no credentials, and a "Device" value built from it names the
    // destination again.
    const QString port = withoutCredentials(value);
    const qsizetype scheme = port.indexOf(QStringLiteral("://"));
    if (scheme >= 0) {
        qsizetype end = port.size();
        for (const QChar stop : {u'/', u'?', u'#'})
            if (const qsizetype at = port.indexOf(stop, scheme + 3); at >= 0 && at < end)
                end = at;
        check(!QStringView(port).mid(scheme + 3, end - scheme - 3).contains(u'@'));
    }
    const PrinterPorts ours = ParsePrinterPorts(printerPortsValue(value));
    check(ours.driver == QStringLiteral("cups"));
    const QString name = in.text(3);
    check(destinationFromDevice(deviceValue(name, ours.driver, ours.port)) ==
          (name.isEmpty() ? std::nullopt : std::optional<QString>(name)));

    // Scheduler keywords only ever give flags of the tables.
    const QStringList reasons = in.text(4).split(u' ');
    check((printerStatusFlags(in.text(5), reasons) & ~allFlags(kPrinterOrder)) == 0);
    check((jobStatusFlags(in.text(5), reasons) & ~allFlags(kJobOrder)) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const Lines in{QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n')};
    checkPrinterCheck(in);
    checkKeyLists(in);
    checkPrinterPorts(in);
    return 0;
}
