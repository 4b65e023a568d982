// The profile seam: sections of named keys, as the printer list and the default printer use them.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vorlane::spoolet {

class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    // A section's key names in the store's order; empty when it has none.
    virtual QStringList keyNames(const QString& section) = 0;
    // Whether the service behind the store gave the last keyNames its answer:
    // an empty list is then one with nothing in it, not one that never came.
    virtual bool answered() const = 0;
    // One key's value; nothing when the key is missing.
    virtual std::optional<QString> value(const QString& section, const QString& key) = 0;
    // Stores one key's value; whether it worked is not reported.
    virtual void write(const QString& section, const QString& key, const QString& value) = 0;
    // Tells every interested program that the section changed.
    virtual void notifyChange(const QString& section) = 0;
};

} // namespace vorlane::spoolet
