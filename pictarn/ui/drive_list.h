// A drive list: the root folder and the mounted file systems, by short name,
// read off the window's thread.
#pragma once

#include "pictarn/platform/file_system.h"

#include <QComboBox>

namespace vorlane {
class CallQueue;
}

namespace vorlane::pictarn {

class DriveList : public QComboBox {
    Q_OBJECT
public:
    // The drives are asked for once; the list fills when they are read,
    // without a change of drive of its own.
    DriveList(FileSystem& files, vorlane::CallQueue& calls, QWidget* parent = nullptr);

    // The folder of the chosen drive, as the system's bytes.
    QByteArray drivePath() const;
};

} // namespace vorlane::pictarn
