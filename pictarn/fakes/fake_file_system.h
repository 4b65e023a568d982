// A file system for tests: the real one over temporary folders, with drives added and renames made
// to fail.
#pragma once

#include "pictarn/platform/real_file_system.h"

#include <QHash>
#include <functional>
#include <utility>
#include <vector>

namespace vorlane::pictarn::fakes {

class FakeFileSystem final : public FileSystem {
public:
    explicit FakeFileSystem(const vorlane::Places& places) : real_(makeRealFileSystem(places)) {}

    // Listed after the real drives. One whose folder is gone stands for a
    // drive without a medium.
    std::vector<Drive> addedDrives;
    // A rename of a file of one of these names (in any folder) moves nothing
    // and reports its result, as the system does for a file it will not
    // rename (in a read-only folder, which a test run as root cannot make).
    QHash<QByteArray, RenameResult> refusedNames;
    // Every folder read, in order.
    std::vector<QByteArray> listed;
    // Runs before each folder is read, on the thread that reads it: a test
    // holds a read back with it.
    std::function<void()> beforeListing;
    // Every rename asked for, refused or not, in order.
    std::vector<std::pair<QByteArray, QByteArray>> renames;

    std::vector<Drive> drives() override {
        std::vector<Drive> all = real_->drives();
        all.insert(all.end(), addedDrives.begin(), addedDrives.end());
        return all;
    }
    std::optional<FolderContents> listFolder(const QByteArray& folder) override {
        if (beforeListing)
            beforeListing();
        listed.push_back(folder);
        return real_->listFolder(folder);
    }
    RenameResult renameNoReplace(const QByteArray& from, const QByteArray& to) override {
        renames.emplace_back(from, to);
        const auto refused = refusedNames.constFind(from.mid(from.lastIndexOf('/') + 1));
        return refused != refusedNames.constEnd() ? *refused : real_->renameNoReplace(from, to);
    }

    std::optional<FileIdentity> identify(const QByteArray& path) override {
        return real_->identify(path);
    }
    bool caseBlindNames() const override { return real_->caseBlindNames(); }

private:
    std::unique_ptr<FileSystem> real_;
};

} // namespace vorlane::pictarn::fakes
