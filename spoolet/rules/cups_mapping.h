// How the scheduler's printer and job attributes become the monitor's status
// flags and profile values: plain texts in, plain values out.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace vorlane::spoolet {

// States are given by their IPP keywords ("idle", "processing", "stopped";
// "pending", "pending-held", "processing-stopped", "aborted", ...), reasons as
// the scheduler lists them, with their "-report", "-warning" or "-error" ends.
std::uint32_t printerStatusFlags(const QString& printerState, const QStringList& reasons);
// The flags of printerStatusFlags that only reasons of severity warning or
// report give: neither the state nor a reason of severity error (a keyword
// with no end, or "-error") sets them.
std::uint32_t printerWarningFlags(const QString& printerState, const QStringList& reasons);
std::uint32_t jobStatusFlags(const QString& jobState, const QStringList& reasons);

// A device or printer URI without its user name and password.
QString withoutCredentials(const QString& uri);

// The "PrinterPorts" value of a destination: "cups," + port + ",15,45", the
// port being the URI without credentials and with its commas percent-encoded
// so that the value keeps its field layout.
QString printerPortsValue(const QString& uri);

// The destination named by a "Device" value (name,driver,port). Driver and
// port never hold a comma, so the name is everything before the last two.
std::optional<QString> destinationFromDevice(const QString& device);

} // namespace vorlane::spoolet
