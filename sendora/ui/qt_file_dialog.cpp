// The Open dialog: one filter for every file, existing files only.
#include "sendora/ui/qt_file_dialog.h"

#include <QFileDialog>

namespace vorlane::sendora {

QString QtFileDialog::askOpenFile(const OpenFileRequest& request) {
    QFileDialog dialog(parent_, request.title, request.startFolder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // "*" rather than "*.*": names without a dot are files too here.
    dialog.setNameFilter(request.filterName + QStringLiteral(" (*)"));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace vorlane::sendora
