// A profile store for tests: key lists and values from a script, writes and change notices
// recorded.
#pragma once

#include "spoolet/platform/profile_store.h"

#include <map>
#include <utility>
#include <vector>

namespace vorlane::spoolet::fakes {

class FakeProfileStore final : public ProfileStore {
public:
    struct Write {
        QString section, key, value;
    };

    QStringList keyNames(const QString& section) override {
        ++keyReads;
        return keys[section];
    }
    bool answered() const override { return answers; }
    std::optional<QString> value(const QString& section, const QString& key) override {
        const auto it = values.find({section, key});
        if (it == values.end())
            return std::nullopt;
        return it->second;
    }
    void write(const QString& section, const QString& key, const QString& value) override {
        writes.push_back({section, key, value});
    }
    void notifyChange(const QString& section) override { notices.push_back(section); }

    void addPrinter(const QString& name, const QString& value) {
        keys[QStringLiteral("PrinterPorts")].append(name);
        values[{QStringLiteral("PrinterPorts"), name}] = value;
    }

    std::map<QString, QStringList> keys;
    bool answers = true;
    int keyReads = 0;
    std::map<std::pair<QString, QString>, QString> values;
    std::vector<Write> writes;
    std::vector<QString> notices;
};

} // namespace vorlane::spoolet::fakes
