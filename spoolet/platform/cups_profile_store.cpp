// Destinations as profile keys; the default written the way lpoptions -d does.
#include "spoolet/platform/cups_profile_store.h"

#include "spoolet/platform/cups_connection.h"
#include "spoolet/rules/cups_mapping.h"

namespace vorlane::spoolet {
namespace {

const QString printerPorts = QStringLiteral("PrinterPorts");

bool isPrinterPorts(const QString& section) {
    return section.compare(printerPorts, Qt::CaseInsensitive) == 0;
}

bool isDeviceKey(const QString& section, const QString& key) {
    return section.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0 &&
           key.compare(QLatin1String("Device"), Qt::CaseInsensitive) == 0;
}

cups_dest_t* findDest(const DestList& dests, const QString& name) {
    const QByteArray queue = name.section(u'/', 0, 0).toUtf8();
    const QByteArray instance = name.section(u'/', 1).toUtf8();
    return cupsGetDest(queue.constData(), instance.isEmpty() ? nullptr : instance.constData(),
                       dests.count(), dests.data());
}

// Discovered network printers have no device URI: their printer URI still
// names where the jobs go.
QString portUri(const cups_dest_t& dest) {
    for (const char* option : {"device-uri", "printer-uri-supported"})
        if (const char* uri = cupsGetOption(option, dest.num_options, dest.options); uri && *uri)
            return QString::fromUtf8(uri);
    return queueUri(QString::fromUtf8(dest.name));
}

// The scheduler's destinations; a lookup that broke down leaves the
// connection to be opened anew, and `answered` false.
DestList destinations(SchedulerConnection::Call& call, bool* answered = nullptr) {
    DestList dests(call.http());
    const bool broke = httpError(call.http()) != 0 || call.timedOut();
    if (broke)
        call.failed();
    if (answered) {
        // A scheduler without printers answers "not found".
        const int status = cupsLastError();
        *answered = dests.count() > 0 || (!broke && (status <= IPP_STATUS_OK_EVENTS_COMPLETE ||
                                                     status == IPP_STATUS_ERROR_NOT_FOUND));
    }
    return dests;
}

} // namespace

QStringList CupsProfileStore::keyNames(const QString& section) {
    answered_ = true;
    if (!isPrinterPorts(section))
        return {};
    answered_ = false;
    SchedulerConnection::Call call = connection_.call();
    if (!call)
        return {};
    const DestList dests = destinations(call, &answered_);
    QStringList names;
    for (const cups_dest_t& dest : dests)
        names << destinationName(dest);
    return names;
}

std::optional<QString> CupsProfileStore::value(const QString& section, const QString& key) {
    if (!isPrinterPorts(section))
        return std::nullopt;
    SchedulerConnection::Call call = connection_.call();
    if (!call)
        return std::nullopt;
    const DestList dests = destinations(call);
    const cups_dest_t* dest = findDest(dests, key);
    if (!dest)
        return std::nullopt;
    return printerPortsValue(portUri(*dest));
}

void CupsProfileStore::write(const QString& section, const QString& key, const QString& value) {
    if (!isDeviceKey(section, key))
        return;
    const std::optional<QString> name = destinationFromDevice(value);
    if (!name)
        return;
    SchedulerConnection::Call call = connection_.call();
    if (!call)
        return;
    DestList dests = destinations(call);
    cups_dest_t* chosen = findDest(dests, *name);
    if (!chosen)
        return;
    for (cups_dest_t& dest : dests)
        dest.is_default = 0;
    chosen->is_default = 1;
    // The user's lpoptions file, which every CUPS client reads anew.
    cupsSetDests2(call.http(), dests.count(), dests.data());
}

void CupsProfileStore::notifyChange(const QString&) {
    // CUPS clients read the default from lpoptions on every lookup: there is
    // nobody to tell.
}

} // namespace vorlane::spoolet
