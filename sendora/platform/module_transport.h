// The mail transport the window holds: the GMime transport, loaded from the
// mail module on the first send.
#pragma once

#include "sendora/platform/mail_transport.h"

#include <QString>
#include <chrono>
#include <filesystem>
#include <memory>

namespace vorlane::sendora {

class ModuleTransport final : public MailTransport {
public:
    // module: the path of sendora-mail.so; program and limit as for
    // SendmailTransport. Nothing is loaded here.
    ModuleTransport(std::filesystem::path module, QString program, std::chrono::milliseconds limit);
    ~ModuleTransport() override;

    // Loads the module once (later sends reuse it), then sends through it. A
    // module that cannot be loaded fails the send, with MailModuleMissing.
    bool send(const OutgoingMail& mail) override;
    MailServiceState state() const override;
    SendFailure lastFailure() const override;

private:
    bool load();

    std::filesystem::path module_;
    QString program_;
    std::chrono::milliseconds limit_;
    void* handle_ = nullptr;
    std::unique_ptr<MailTransport> loaded_;
};

} // namespace vorlane::sendora
