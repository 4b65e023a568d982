// QFileDialog behind the open-file dialog seam.
#pragma once

#include "sendora/ui/file_dialog.h"

class QWidget;

namespace vorlane::sendora {

class QtFileDialog final : public FileDialog {
public:
    explicit QtFileDialog(QWidget* parent = nullptr) : parent_(parent) {}

    void setParent(QWidget* parent) { parent_ = parent; }
    QString askOpenFile(const OpenFileRequest& request) override;

private:
    QWidget* parent_;
};

} // namespace vorlane::sendora
