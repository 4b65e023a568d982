// The open-file dialog seam: asks the user for one existing file.
#pragma once

#include <QString>

namespace vorlane::sendora {

struct OpenFileRequest {
    QString title;
    QString filterName;  // the one filter shown, matching every file
    QString startFolder; // where the dialog opens
};

class FileDialog {
public:
    virtual ~FileDialog() = default;

    // The chosen file's full path, or the empty text when the user cancels.
    // Only a file that exists can be chosen.
    virtual QString askOpenFile(const OpenFileRequest& request) = 0;
};

} // namespace vorlane::sendora
