// What the window tests share: a private root folder standing for C:\, files
// written into it, and a file system with one drive that cannot be read.
#pragma once

#include "common/fakes/recording_message_box.h"
#include "pictarn/posix_file_system.h"
#include "pictarn/tests/test_pictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vorlane::pictarn::testing {

// The real file system, with a drive added whose folder is gone (a drive
// without a medium).
class FileSystemWithDeadDrive final : public FileSystem {
public:
    explicit FileSystemWithDeadDrive(const vorlane::Places& places) : real(places) {}
    std::vector<Drive> drives() override {
        std::vector<Drive> all = real.drives();
        all.push_back({QStringLiteral("x:"), QByteArray("/nonexistent-drive")});
        return all;
    }
    std::optional<FolderContents> listFolder(const QByteArray& folder) override {
        return real.listFolder(folder);
    }
    RenameResult renameNoReplace(const QByteArray& from, const QByteArray& to) override {
        return real.renameNoReplace(from, to);
    }
    PosixFileSystem real;
};

class RootFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rootDir.isValid()); }

    // The root folder as the programs name it: with its trailing "/".
    QString root() const { return rootDir.path() + "/"; }
    QString at(const QString& name) const { return rootDir.path() + "/" + name; }

    void write(const QString& name, const QByteArray& bytes) {
        const QString path = at(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(writeBytes(path, bytes)) << path.toStdString();
    }
    QByteArray read(const QString& name) const {
        QFile f(at(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList filesIn(const QString& folder = QString()) const {
        return QDir(at(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir rootDir;
    // The windows' places: the private root, no program folder (they use none).
    vorlane::Places places{QFile::encodeName(rootDir.path()), QByteArray()};
    FileSystemWithDeadDrive files{places};
    vorlane::testing::RecordingMessageBox messages;
};

} // namespace vorlane::pictarn::testing
