// Fakes of the profile, tray and browser seams for window tests: recorded calls.
#pragma once

#include "spoolet/profile_store.h"
#include "spoolet/tray_icon.h"
#include "spoolet/url_opener.h"

#include <map>
#include <utility>
#include <vector>

namespace spoolet::testing {

class FakeProfileStore final : public ProfileStore {
public:
    struct Write {
        QString section, key, value;
    };

    QStringList keyNames(const QString& section) override { return keys[section]; }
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
    std::map<std::pair<QString, QString>, QString> values;
    std::vector<Write> writes;
    std::vector<QString> notices;
};

class FakeTrayIcon final : public TrayIcon {
public:
    bool available() const override { return trayAvailable; }
    void add(const QIcon& icon, const QString& tip) override {
        ++adds;
        shown = true;
        this->tip = tip;
        this->icon = icon;
    }
    void remove() override {
        ++removes;
        shown = false;
    }
    void onActivated(Handler h) override { handler = std::move(h); }
    void activate(Activation a) {
        if (handler)
            handler(a);
    }

    bool trayAvailable = true;
    bool shown = false;
    QIcon icon;
    int adds = 0;
    int removes = 0;
    QString tip;
    Handler handler;
};

class FakeUrlOpener final : public UrlOpener {
public:
    void open(const QUrl& url) override { opened.push_back(url); }
    std::vector<QUrl> opened;
};

} // namespace spoolet::testing
