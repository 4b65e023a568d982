// The drive list, filled once from the file system.
#include "pictarn/drive_list.h"

namespace vorlane::pictarn {

DriveList::DriveList(FileSystem& files, QWidget* parent) : QComboBox(parent), files_(files) {
    for (const Drive& drive : files_.drives())
        addItem(drive.label, drive.path);
}

QString DriveList::drivePath() const {
    return currentData().toString();
}

} // namespace vorlane::pictarn
