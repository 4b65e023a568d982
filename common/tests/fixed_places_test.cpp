// The fixed places under a private VORLANE_ROOT.
#include "common/fixed_places.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using vorlane::fromWindowsPath;
using vorlane::systemRootFolder;

namespace {

class ScopedRoot {
public:
    explicit ScopedRoot(const QByteArray& value) : old_(qgetenv("VORLANE_ROOT")), had_(qEnvironmentVariableIsSet("VORLANE_ROOT")) {
        if (value.isNull())
            qunsetenv("VORLANE_ROOT");
        else
            qputenv("VORLANE_ROOT", value);
    }
    ~ScopedRoot() {
        if (had_)
            qputenv("VORLANE_ROOT", old_);
        else
            qunsetenv("VORLANE_ROOT");
    }

private:
    QByteArray old_;
    bool had_;
};

TEST(FixedPlaces, RootComesFromVorlaneRootElseHome) {
    QTemporaryDir dir;
    {
        ScopedRoot root(dir.path().toLocal8Bit());
        EXPECT_EQ(systemRootFolder(), dir.path() + "/");
    }
    {
        ScopedRoot root(dir.path().toLocal8Bit() + "/");
        EXPECT_EQ(systemRootFolder(), dir.path() + "/") << "no doubled separator";
    }
    {
        ScopedRoot root(QByteArray{});
        EXPECT_EQ(systemRootFolder(), QDir::homePath() + "/");
    }
}

TEST(FixedPlaces, WindowsPathsMapOntoTheRoot) {
    ScopedRoot root("/srv/poste");
    struct {
        const char* windows;
        const char* mapped;
    } cases[] = {
        {"C:\\vorlane\\", "/srv/poste/vorlane/"},
        {"c:\\", "/srv/poste/"},
        {"C:\\", "/srv/poste/"},
        {"C:\\vorlane", "/srv/poste/vorlane"},
        {"photo.txt", "photo.txt"},
        {"C:\\images\\a.jpg", "/srv/poste/images/a.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromWindowsPath(QString::fromUtf8(c.windows)), QString::fromUtf8(c.mapped)) << c.windows;
}

TEST(FixedPlaces, ProgramFolderHoldsTheRunningExecutable) {
    const QString folder = vorlane::programFolder();
    EXPECT_TRUE(folder.endsWith("/"));
    EXPECT_TRUE(QDir(folder).exists("common_tests"));
}

} // namespace
