// The spooler and the profile the window holds: the CUPS ones, made by the
// CUPS module (spoolet-cups.so), which is loaded on the first call.
#pragma once

#include "spoolet/platform/profile_store.h"
#include "spoolet/rules/spooler.h"

#include <filesystem>
#include <memory>
#include <mutex>

namespace vorlane::spoolet {

class CupsModule {
public:
    // module: the path of spoolet-cups.so; leaseSeconds as for CupsSpooler.
    // Nothing is loaded here.
    explicit CupsModule(std::filesystem::path module, int leaseSeconds = 300);
    ~CupsModule();
    CupsModule(const CupsModule&) = delete;
    CupsModule& operator=(const CupsModule&) = delete;

    // The module's spooler and profile, made on the first call of either;
    // null when the module cannot be loaded (it is not tried again).
    Spooler* spooler();
    ProfileStore* profile();

private:
    void load();

    const std::filesystem::path module_;
    const int leaseSeconds_;
    std::once_flag loaded_;
    void* handle_ = nullptr;
    std::unique_ptr<Spooler> spooler_;
    std::unique_ptr<ProfileStore> profile_;
};

// Forwards to the module's spooler; without one, every question fails as
// with a scheduler that cannot be reached.
class ModuleSpooler final : public Spooler {
public:
    explicit ModuleSpooler(CupsModule& module) : module_(module) {}
    DefaultPrinter defaultPrinter() override;
    PrinterAnswer printer(const QString& name) override;
    JobsAnswer jobs(const QString& name) override;
    bool watch(const QString& name) override;
    PrinterEvents newEvents() override;
    void unwatch() override;

private:
    CupsModule& module_;
};

// Forwards to the module's profile; without one, the profile has no keys
// and its service never answered.
class ModuleProfileStore final : public ProfileStore {
public:
    explicit ModuleProfileStore(CupsModule& module) : module_(module) {}
    QStringList keyNames(const QString& section) override;
    bool answered() const override;
    std::optional<QString> value(const QString& section, const QString& key) override;
    void write(const QString& section, const QString& key, const QString& value) override;
    void notifyChange(const QString& section) override;

private:
    CupsModule& module_;
};

} // namespace vorlane::spoolet
