// Get-Printer-Attributes and Get-Jobs on the default destination's queue;
// Create-Printer-Subscriptions and Get-Notifications for its events.
#include "spoolet/platform/cups_spooler.h"

#include "spoolet/platform/cups_connection.h"
#include "spoolet/rules/cups_mapping.h"

#include <QUrl>
#include <algorithm>
#include <array>
#include <string_view>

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

// The operation attributes every request on a queue starts with.
ipp_t* queueRequest(ipp_op_t operation, const QString& queue) {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 queueUri(queue).toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

// Sends one request; the answer, or the failing status. A request that got no
// answer at all leaves the connection unusable.
struct Answer {
    IppMessage response;
    int status = IPP_STATUS_OK;
};

Answer send(SchedulerConnection::Call& call, ipp_t* request) {
    Answer answer;
    answer.response = call.exchange(request, answer.status);
    return answer;
}

template <std::size_t N>
Answer ask(SchedulerConnection& connection, ipp_op_t operation, const QString& queue,
           const std::array<const char*, N>& requested, bool notCompletedOnly) {
    SchedulerConnection::Call call = connection.call();
    if (!call)
        return {nullptr, schedulerUnreachable};
    ipp_t* request = queueRequest(operation, queue);
    if (notCompletedOnly)
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr,
                     "not-completed");
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(N), nullptr, requested.data());
    return send(call, request);
}

// The scheduler itself, as a subscription's target.
QString serverUri() {
    char uri[HTTP_MAX_URI];
    httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                    "/");
    return QString::fromUtf8(uri);
}

// The queue a printer URI names: the last part of ".../printers/<queue>".
QString queueOfUri(const QString& uri) {
    const qsizetype at = uri.lastIndexOf(QStringLiteral("/printers/"));
    return at < 0 ? QString() : QUrl::fromPercentEncoding(uri.mid(at + 10).toUtf8());
}

// One event of a Get-Notifications answer.
struct Event {
    int subscription = 0;
    int sequence = 0;
    std::optional<QString> printerUri;
};

std::vector<Event> eventsOf(ipp_t* response) {
    std::vector<Event> events;
    bool inEvent = false;
    for (ipp_attribute_t* attr = ippFirstAttribute(response); attr;
         attr = ippNextAttribute(response)) {
        // Groups of the same kind follow each other with a nameless separator.
        if (ippGetGroupTag(attr) != IPP_TAG_EVENT_NOTIFICATION || !ippGetName(attr)) {
            inEvent = false;
            continue;
        }
        if (!inEvent) {
            events.emplace_back();
            inEvent = true;
        }
        const std::string_view name = ippGetName(attr);
        if (name == "notify-subscription-id")
            events.back().subscription = ippGetInteger(attr, 0);
        else if (name == "notify-sequence-number")
            events.back().sequence = ippGetInteger(attr, 0);
        else if (name == "notify-printer-uri")
            events.back().printerUri = textOf(attr);
    }
    return events;
}

// The events after which the texts may read differently.
constexpr std::array<const char*, 6> watchedEvents{
    "printer-state-changed", "printer-config-changed", "job-created",
    "job-completed",         "job-state-changed",      "job-progress"};

} // namespace

CupsSpooler::CupsSpooler(int leaseSeconds) : leaseSeconds_(leaseSeconds) {}

DefaultPrinter CupsSpooler::defaultPrinter() {
    SchedulerConnection::Call call = connection_.call();
    if (!call)
        return {lastDefault_, schedulerUnreachable};
    http_t* http = call.http();
    // Without a name libcups picks the user's default (lpoptions, LPDEST,
    // PRINTER), else the scheduler's.
    OwnedDest dest(cupsGetNamedDest(http, nullptr, nullptr));
    if (dest) {
        lastDefault_ = destinationName(*dest);
        return {lastDefault_, std::nullopt};
    }
    // A scheduler that stops answering leaves libcups to conclude that the
    // default named in lpoptions does not exist: the connection's own error
    // tells the two apart.
    if (httpError(http) != 0 || call.timedOut()) {
        call.failed();
        return {lastDefault_, schedulerUnreachable};
    }
    const int status = cupsLastError();
    if (succeeded(status) || status == IPP_STATUS_ERROR_NOT_FOUND)
        return {};
    return {lastDefault_, status};
}

PrinterAnswer CupsSpooler::printer(const QString& name) {
    static constexpr std::array<const char*, 6> requestedAttributes{
        "printer-name",          "printer-make-and-model", "device-uri",
        "printer-uri-supported", "printer-state",          "printer-state-reasons"};
    const Answer answer =
        ask(connection_, IPP_OP_GET_PRINTER_ATTRIBUTES, queueOf(name), requestedAttributes, false);
    if (!answer.response) {
        // A queue the scheduler does not know cannot be opened at all.
        const SpoolerStep step =
            answer.status == IPP_STATUS_ERROR_NOT_FOUND || answer.status == schedulerUnreachable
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
    record.warnings = printerWarningFlags(state, reasons);
    return record;
}

JobsAnswer CupsSpooler::jobs(const QString& name) {
    static constexpr std::array<const char*, 5> requestedAttributes{
        "job-id", "job-state", "job-state-reasons", "job-impressions", "job-printer-state-message"};
    const Answer answer =
        ask(connection_, IPP_OP_GET_JOBS, queueOf(name), requestedAttributes, true);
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

int CupsSpooler::subscribe(SchedulerConnection::Call& call, const QString& target,
                           const std::vector<const char*>& events, const char* recipient) {
    ipp_t* request = ippNewRequest(IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 target.toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    if (recipient)
        ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_URI, "notify-recipient-uri", nullptr,
                     recipient);
    else
        ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method", nullptr,
                     "ippget");
    ippAddStrings(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events",
                  static_cast<int>(events.size()), nullptr, events.data());
    ippAddInteger(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration",
                  leaseSeconds_);
    const Answer answer = send(call, request);
    if (!answer.response)
        return 0;
    ipp_attribute_t* id =
        ippFindAttribute(answer.response.get(), "notify-subscription-id", IPP_TAG_INTEGER);
    return id ? ippGetInteger(id, 0) : 0;
}

bool CupsSpooler::watch(const QString& name) {
    unwatch();
    SchedulerConnection::Call call = connection_.call();
    if (!call)
        return false;
    const QString queue = queueOf(name);
    Subscription made;
    made.queue = queue;
    made.printerId =
        subscribe(call, queueUri(queue),
                  std::vector<const char*>(watchedEvents.begin(), watchedEvents.end()));
    if (made.printerId == 0)
        return false;
    made.serverId = subscribe(call, serverUri(), {"job-completed"});
    // The same events, and the server's, told at once on the system bus
    // (the scheduler's D-Bus notifier): they only wake the watch, which then
    // pulls them as above. A scheduler without that notifier refuses it,
    // and the watch keeps its tick.
    made.signalId =
        subscribe(call, serverUri(),
                  std::vector<const char*>(watchedEvents.begin(), watchedEvents.end()), "dbus://");
    made.generation = connection_.generation();
    made.renewAt = std::chrono::steady_clock::now() + std::chrono::seconds(leaseSeconds_) / 2;
    subscription_ = made;
    return true;
}

bool CupsSpooler::renew(SchedulerConnection::Call& call, int id) {
    ipp_t* request = queueRequest(IPP_OP_RENEW_SUBSCRIPTION, subscription_->queue);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", id);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-lease-duration",
                  leaseSeconds_);
    return send(call, request).response != nullptr;
}

PrinterEvents CupsSpooler::newEvents() {
    if (!subscription_)
        return PrinterEvents::Lost;
    SchedulerConnection::Call call = connection_.call();
    // Events kept for an earlier connection may not have survived whatever
    // ended it: the caller reads everything again and subscribes anew.
    if (!call || connection_.generation() != subscription_->generation)
        return PrinterEvents::Lost;
    Subscription& held = *subscription_;
    if (std::chrono::steady_clock::now() >= held.renewAt) {
        if (!renew(call, held.printerId) || (held.serverId && !renew(call, held.serverId))) {
            subscription_.reset();
            return PrinterEvents::Lost;
        }
        // Without it the tick still finds every event, only later.
        if (held.signalId && !renew(call, held.signalId))
            held.signalId = 0;
        held.renewAt = std::chrono::steady_clock::now() + std::chrono::seconds(leaseSeconds_) / 2;
    }
    ipp_t* request = queueRequest(IPP_OP_GET_NOTIFICATIONS, held.queue);
    std::vector<int> ids{held.printerId}, sequences{held.nextPrinterSequence};
    if (held.serverId) {
        ids.push_back(held.serverId);
        sequences.push_back(held.nextServerSequence);
    }
    ippAddIntegers(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-ids",
                   static_cast<int>(ids.size()), ids.data());
    ippAddIntegers(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-sequence-numbers",
                   static_cast<int>(sequences.size()), sequences.data());
    ippAddBoolean(request, IPP_TAG_OPERATION, "notify-wait", 0);
    const Answer answer = send(call, request);
    if (!answer.response) {
        // The scheduler no longer knows one of them (lease expired, printer deleted).
        if (answer.status == IPP_STATUS_ERROR_NOT_FOUND)
            subscription_.reset();
        return PrinterEvents::Lost;
    }
    bool arrived = false;
    for (const Event& event : eventsOf(answer.response.get())) {
        if (event.subscription == held.printerId) {
            held.nextPrinterSequence = std::max(held.nextPrinterSequence, event.sequence + 1);
            arrived = true;
        } else if (event.subscription == held.serverId) {
            held.nextServerSequence = std::max(held.nextServerSequence, event.sequence + 1);
            // Another printer's job is none of ours; one without a printer may be.
            arrived = arrived || !event.printerUri || queueOfUri(*event.printerUri) == held.queue;
        }
    }
    return arrived ? PrinterEvents::Arrived : PrinterEvents::None;
}

void CupsSpooler::cancel(SchedulerConnection::Call& call, int id) {
    ipp_t* request = queueRequest(IPP_OP_CANCEL_SUBSCRIPTION, subscription_->queue);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", id);
    // A scheduler that no longer knows it has nothing to cancel.
    send(call, request);
}

void CupsSpooler::unwatch() {
    if (!subscription_)
        return;
    if (SchedulerConnection::Call call = connection_.call()) {
        cancel(call, subscription_->printerId);
        if (subscription_->serverId)
            cancel(call, subscription_->serverId);
        if (subscription_->signalId)
            cancel(call, subscription_->signalId);
    }
    subscription_.reset();
}

} // namespace vorlane::spoolet
