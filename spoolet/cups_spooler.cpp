// Get-Printer-Attributes and Get-Jobs on the default destination's queue.
#include "spoolet/cups_spooler.h"

#include "spoolet/cups_connection.h"
#include "spoolet/cups_mapping.h"

#include <array>

namespace vorlane::spoolet {
namespace {

bool succeeded(int status) {
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// The queue behind a destination name: an instance shares its printer's queue.
QString queueOf(const QString& name) {
    return name.section(u'/', 0, 0);
}

QString textOf(ipp_attribute_t* attr, int element = 0) {
    return QString::fromUtf8(ippGetString(attr, element, nullptr));
}

QStringList keywordsOf(ipp_attribute_t* attr) {
    QStringList out;
    for (int i = 0; i < ippGetCount(attr); ++i)
        out << textOf(attr, i);
    return out;
}

QString enumKeyword(const char* attribute, ipp_attribute_t* attr) {
    return QString::fromUtf8(ippEnumString(attribute, ippGetInteger(attr, 0)));
}

// Sends one request for the queue; the answer, or the failing status.
struct Answer {
    IppMessage response;
    int status = IPP_STATUS_OK;
};

template <std::size_t N>
Answer ask(ipp_op_t operation, const QString& queue, const std::array<const char*, N>& requested,
           bool notCompletedOnly) {
    HttpConnection http = connectToScheduler();
    if (!http)
        return {nullptr, kSchedulerUnreachable};
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 queueUri(queue).toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    if (notCompletedOnly)
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr,
                     "not-completed");
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(N), nullptr, requested.data());
    // cupsDoRequest takes the request over and frees it.
    IppMessage response(cupsDoRequest(http.get(), request, "/"));
    if (!response)
        return {nullptr, static_cast<int>(cupsLastError())};
    const int status = ippGetStatusCode(response.get());
    if (!succeeded(status))
        return {nullptr, status};
    return {std::move(response), status};
}

} // namespace

DefaultPrinter CupsSpooler::defaultPrinter() {
    HttpConnection http = connectToScheduler();
    if (!http)
        return {lastDefault_, kSchedulerUnreachable};
    // Without a name libcups picks the user's default (lpoptions, LPDEST,
    // PRINTER), else the scheduler's.
    OwnedDest dest(cupsGetNamedDest(http.get(), nullptr, nullptr));
    if (dest) {
        lastDefault_ = destinationName(*dest);
        return {lastDefault_, std::nullopt};
    }
    // A scheduler that stops answering leaves libcups to conclude that the
    // default named in lpoptions does not exist: the connection's own error
    // tells the two apart.
    if (httpError(http.get()) != 0)
        return {lastDefault_, kSchedulerUnreachable};
    const int status = cupsLastError();
    if (succeeded(status) || status == IPP_STATUS_ERROR_NOT_FOUND)
        return {};
    return {lastDefault_, status};
}

PrinterAnswer CupsSpooler::printer(const QString& name) {
    static constexpr std::array<const char*, 6> kRequested{
        "printer-name",          "printer-make-and-model", "device-uri",
        "printer-uri-supported", "printer-state",          "printer-state-reasons"};
    const Answer answer = ask(IPP_OP_GET_PRINTER_ATTRIBUTES, queueOf(name), kRequested, false);
    if (!answer.response) {
        // A queue the scheduler does not know cannot be opened at all.
        const SpoolerStep step =
            answer.status == IPP_STATUS_ERROR_NOT_FOUND || answer.status == kSchedulerUnreachable
                ? SpoolerStep::Open
                : SpoolerStep::Query;
        return SpoolerFailure{step, answer.status};
    }
    ipp_t* response = answer.response.get();
    PrinterRecord record;
    QString state;
    QStringList reasons;
    std::optional<QString> deviceUri, printerUri;
    for (ipp_attribute_t* attr = ippFirstAttribute(response); attr;
         attr = ippNextAttribute(response)) {
        if (ippGetGroupTag(attr) != IPP_TAG_PRINTER || !ippGetName(attr))
            continue;
        const QString attrName = QString::fromUtf8(ippGetName(attr));
        if (attrName == QLatin1String("printer-name"))
            record.name = textOf(attr);
        else if (attrName == QLatin1String("printer-make-and-model"))
            record.driver = textOf(attr);
        else if (attrName == QLatin1String("device-uri"))
            deviceUri = textOf(attr);
        else if (attrName == QLatin1String("printer-uri-supported"))
            printerUri = textOf(attr);
        else if (attrName == QLatin1String("printer-state"))
            state = enumKeyword("printer-state", attr);
        else if (attrName == QLatin1String("printer-state-reasons"))
            reasons = keywordsOf(attr);
    }
    if (deviceUri || printerUri)
        record.port = deviceUri ? *deviceUri : *printerUri;
    record.status = printerStatusFlags(state, reasons);
    return record;
}

JobsAnswer CupsSpooler::jobs(const QString& name) {
    static constexpr std::array<const char*, 5> kRequested{
        "job-id", "job-state", "job-state-reasons", "job-impressions", "job-printer-state-message"};
    const Answer answer = ask(IPP_OP_GET_JOBS, queueOf(name), kRequested, true);
    if (!answer.response)
        return SpoolerFailure{SpoolerStep::Query, answer.status};
    ipp_t* response = answer.response.get();
    std::vector<JobRecord> jobs;
    ipp_attribute_t* attr = ippFirstAttribute(response);
    while (attr) {
        while (attr && ippGetGroupTag(attr) != IPP_TAG_JOB)
            attr = ippNextAttribute(response);
        if (!attr)
            break;
        JobRecord job;
        QString state;
        QStringList reasons;
        for (; attr && ippGetGroupTag(attr) == IPP_TAG_JOB; attr = ippNextAttribute(response)) {
            if (!ippGetName(attr))
                continue;
            const QString attrName = QString::fromUtf8(ippGetName(attr));
            if (attrName == QLatin1String("job-id"))
                job.jobId = ippGetInteger(attr, 0);
            else if (attrName == QLatin1String("job-impressions"))
                job.totalPages = ippGetInteger(attr, 0);
            else if (attrName == QLatin1String("job-state"))
                state = enumKeyword("job-state", attr);
            else if (attrName == QLatin1String("job-state-reasons"))
                reasons = keywordsOf(attr);
            else if (attrName == QLatin1String("job-printer-state-message")) {
                const QString message = textOf(attr);
                if (!message.isEmpty())
                    job.statusText = message;
            }
        }
        job.status = jobStatusFlags(state, reasons);
        jobs.push_back(job);
    }
    return jobs;
}

} // namespace vorlane::spoolet
