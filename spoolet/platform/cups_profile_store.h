// The profile on CUPS: "PrinterPorts" lists the destinations, "windows"/"Device" sets the user's
// default.
#pragma once

#include "spoolet/platform/profile_store.h"
#include "spoolet/platform/scheduler_connection.h"

namespace vorlane::spoolet {

class CupsProfileStore final : public ProfileStore {
public:
    QStringList keyNames(const QString& section) override;
    bool answered() const override { return answered_; }
    std::optional<QString> value(const QString& section, const QString& key) override;
    void write(const QString& section, const QString& key, const QString& value) override;
    void notifyChange(const QString& section) override;

private:
    SchedulerConnection connection_;
    bool answered_ = true;
};

} // namespace vorlane::spoolet
