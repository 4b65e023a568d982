// Loading the CUPS module on first use, with dlopen: the window maps before
// libcups and its libraries are loaded, on the call queue's thread.
#include "spoolet/platform/module_cups.h"

#include "spoolet/platform/cups_module.h"

#include <cups/ipp.h>
#include <dlfcn.h>
#include <utility>

namespace vorlane::spoolet {
namespace {

// What a question gets when there is no spooler to ask.
constexpr int unreachable = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;

} // namespace

CupsModule::CupsModule(std::filesystem::path module, int leaseSeconds)
    : module_(std::move(module)), leaseSeconds_(leaseSeconds) {}

CupsModule::~CupsModule() {
    // Their code lives in the module: they go first.
    spooler_.reset();
    profile_.reset();
    if (handle_)
        ::dlclose(handle_);
}

void CupsModule::load() {
    std::call_once(loaded_, [this] {
        // Never unmapped: libcups keeps data per thread, which it frees when
        // each thread ends, after the module would have been closed.
        handle_ = ::dlopen(module_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!handle_)
            return;
        const auto makeSpooler =
            reinterpret_cast<CreateSpooler>(::dlsym(handle_, cupsModuleSpooler));
        const auto makeProfile =
            reinterpret_cast<CreateProfileStore>(::dlsym(handle_, cupsModuleProfile));
        if (!makeSpooler || !makeProfile)
            return;
        spooler_.reset(makeSpooler(leaseSeconds_));
        profile_.reset(makeProfile());
    });
}

Spooler* CupsModule::spooler() {
    load();
    return spooler_.get();
}

ProfileStore* CupsModule::profile() {
    load();
    return profile_.get();
}

DefaultPrinter ModuleSpooler::defaultPrinter() {
    if (Spooler* spooler = module_.spooler())
        return spooler->defaultPrinter();
    return {std::nullopt, unreachable};
}

PrinterAnswer ModuleSpooler::printer(const QString& name) {
    if (Spooler* spooler = module_.spooler())
        return spooler->printer(name);
    return SpoolerFailure{SpoolerStep::Open, unreachable};
}

JobsAnswer ModuleSpooler::jobs(const QString& name) {
    if (Spooler* spooler = module_.spooler())
        return spooler->jobs(name);
    return SpoolerFailure{SpoolerStep::Query, unreachable};
}

bool ModuleSpooler::watch(const QString& name) {
    Spooler* spooler = module_.spooler();
    return spooler && spooler->watch(name);
}

PrinterEvents ModuleSpooler::newEvents() {
    Spooler* spooler = module_.spooler();
    return spooler ? spooler->newEvents() : PrinterEvents::Lost;
}

void ModuleSpooler::unwatch() {
    if (Spooler* spooler = module_.spooler())
        spooler->unwatch();
}

QStringList ModuleProfileStore::keyNames(const QString& section) {
    ProfileStore* profile = module_.profile();
    return profile ? profile->keyNames(section) : QStringList();
}

bool ModuleProfileStore::answered() const {
    ProfileStore* profile = module_.profile();
    return profile && profile->answered();
}

std::optional<QString> ModuleProfileStore::value(const QString& section, const QString& key) {
    ProfileStore* profile = module_.profile();
    return profile ? profile->value(section, key) : std::nullopt;
}

void ModuleProfileStore::write(const QString& section, const QString& key, const QString& value) {
    if (ProfileStore* profile = module_.profile())
        profile->write(section, key, value);
}

void ModuleProfileStore::notifyChange(const QString& section) {
    if (ProfileStore* profile = module_.profile())
        profile->notifyChange(section);
}

} // namespace vorlane::spoolet
