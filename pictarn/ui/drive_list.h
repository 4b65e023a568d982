// A drive list: the root folder and the mounted file systems, by short name.
#pragma once

#include "pictarn/platform/file_system.h"

#include <QComboBox>

namespace vorlane::pictarn {

class DriveList : public QComboBox {
    Q_OBJECT
public:
    DriveList(FileSystem& files, QWidget* parent = nullptr);

    // The folder of the chosen drive, as the system's bytes.
    QByteArray drivePath() const;

private:
    FileSystem& files_;
};

} // namespace vorlane::pictarn
