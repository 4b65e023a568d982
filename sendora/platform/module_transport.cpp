// Loading the mail module on first use, with dlopen: the window maps without
// GMime, gio and gpgme, which only a send needs.
#include "sendora/platform/module_transport.h"

#include "sendora/platform/mail_module.h"

#include <dlfcn.h>
#include <utility>

namespace vorlane::sendora {

ModuleTransport::ModuleTransport(std::filesystem::path module, QString program,
                                 std::chrono::milliseconds limit)
    : module_(std::move(module)), program_(std::move(program)), limit_(limit) {}

ModuleTransport::~ModuleTransport() {
    // The transport's code lives in the module: it goes first, then what
    // GMime kept since its start.
    loaded_.reset();
    if (!handle_)
        return;
    if (const auto unload = reinterpret_cast<UnloadMail>(::dlsym(handle_, mailModuleExit)))
        unload();
    ::dlclose(handle_);
}

bool ModuleTransport::load() {
    if (loaded_)
        return true;
    if (!handle_)
        handle_ = ::dlopen(module_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        return false;
    const auto create = reinterpret_cast<CreateTransport>(::dlsym(handle_, mailModuleEntry));
    if (!create)
        return false;
    loaded_.reset(create(program_, limit_.count()));
    return loaded_ != nullptr;
}

bool ModuleTransport::send(const OutgoingMail& mail) {
    return load() && loaded_->send(mail);
}

MailServiceState ModuleTransport::state() const {
    return loaded_ ? loaded_->state() : MailServiceState::Present;
}

SendFailure ModuleTransport::lastFailure() const {
    return loaded_ ? loaded_->lastFailure() : SendFailure::MailModuleMissing;
}

} // namespace vorlane::sendora
