// An open-file dialog for tests: records each request and gives the set answer.
#pragma once

#include "sendora/ui/file_dialog.h"

#include <vector>

namespace vorlane::sendora::fakes {

class ScriptedFileDialog final : public FileDialog {
public:
    QString askOpenFile(const OpenFileRequest& request) override {
        requests.push_back(request);
        return answer;
    }
    std::vector<OpenFileRequest> requests;
    QString answer; // empty: the user cancels
};

} // namespace vorlane::sendora::fakes
