// What the window tests share: a private root folder standing for C:\, files
// written into it, and the file system over it with one drive that cannot be read.
#pragma once

#include "common/fakes/manual_call_queue.h"
#include "common/fakes/recording_message_box.h"
#include "pictarn/fakes/fake_file_system.h"
#include "pictarn/tests/test_pictures.h"
#include "pictarn/ui/folder_list.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vorlane::pictarn::testing {

// Asks list for folder; true once it shows it (the calls run at once unless
// held back).
template <class Folder> bool moveTo(FolderList* list, const Folder& folder) {
    list->setPath(folder);
    if constexpr (std::is_same_v<Folder, QString>)
        return list->path() == QFile::encodeName(folder);
    else
        return list->path() == folder;
}

class RootFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rootDir.isValid());
        // A drive without a medium.
        files.addedDrives.push_back({QStringLiteral("x:"), QByteArray("/nonexistent-drive")});
    }
    void TearDown() override { removeByBytes(rootDir); }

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
    fakes::FakeFileSystem files{places};
    vorlane::fakes::RecordingMessageBox messages;
    // Calls run inside post unless a test holds them back (autoRun false).
    vorlane::fakes::ManualCallQueue calls;
};

} // namespace vorlane::pictarn::testing
