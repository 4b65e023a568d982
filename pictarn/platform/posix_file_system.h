// Files and folders on this system: std::filesystem, QStorageInfo, renameat2.
#pragma once

#include "common/fixed_places.h"
#include "pictarn/platform/file_system.h"

namespace vorlane::pictarn {

class PosixFileSystem final : public FileSystem {
public:
    // The drive "c:" opens the places' root folder.
    explicit PosixFileSystem(const vorlane::Places& places);

    std::vector<Drive> drives() override;
    std::optional<FolderContents> listFolder(const QByteArray& folder) override;
    RenameResult renameNoReplace(const QByteArray& from, const QByteArray& to) override;
    std::optional<FileIdentity> identify(const QByteArray& path) override;
    bool caseBlindNames() const override { return false; }

private:
    QByteArray rootFolder_;
};

// The fallback for file systems that refuse RENAME_NOREPLACE: a hard link
// under the new name (which fails if the name is taken), then the old name
// removed. Exposed for its own tests.
RenameResult renameByLink(const QByteArray& from, const QByteArray& to);

} // namespace vorlane::pictarn
