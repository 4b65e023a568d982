// Files and folders on Windows: the logical drives, std::filesystem, MoveFileExW.
#pragma once

#include "common/fixed_places.h"
#include "pictarn/platform/file_system.h"

namespace vorlane::pictarn {

class WindowsFileSystem final : public FileSystem {
public:
    // The drive "c:" opens the places' root folder.
    explicit WindowsFileSystem(const vorlane::Places& places);

    std::vector<Drive> drives() override;
    std::optional<FolderContents> listFolder(const QByteArray& folder) override;
    RenameResult renameNoReplace(const QByteArray& from, const QByteArray& to) override;
    // The volume's serial number and the file's index, of the name itself
    // (a link is not followed).
    std::optional<FileIdentity> identify(const QByteArray& path) override;
    // As Windows' own file systems are: "Photo.JPG" is the name "photo.jpg".
    bool caseBlindNames() const override { return true; }

private:
    QByteArray rootFolder_;
};

} // namespace vorlane::pictarn
