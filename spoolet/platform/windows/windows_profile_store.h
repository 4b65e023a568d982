// The printer profile on Windows: the profile functions of win.ini and the settings-change
// broadcast.
#pragma once

#include "spoolet/platform/profile_store.h"

namespace vorlane::spoolet {

class WindowsProfileStore final : public ProfileStore {
public:
    QStringList keyNames(const QString& section) override;
    // The profile is read locally: every list is an answer.
    bool answered() const override { return true; }
    std::optional<QString> value(const QString& section, const QString& key) override;
    void write(const QString& section, const QString& key, const QString& value) override;
    void notifyChange(const QString& section) override;
};

} // namespace vorlane::spoolet
