// The fixed places: the root and program folders, and Windows paths mapped onto them.
#include "common/fixed_places.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using vorlane::Places;

TEST(FixedPlaces, FoldersEndWithOneSeparator) {
    EXPECT_EQ(Places("/srv/poste", "/opt/vorlane").rootFolder(), "/srv/poste/");
    EXPECT_EQ(Places("/srv/poste/", "/opt/vorlane/").rootFolder(), "/srv/poste/")
        << "no doubled separator";
    EXPECT_EQ(Places("/srv/poste", "/opt/vorlane").programFolder(), "/opt/vorlane/");
    EXPECT_EQ(Places("/srv/poste", "").programFolder(), "") << "an unknown folder stays unknown";
}

TEST(FixedPlaces, WindowsPathsMapOntoTheRoot) {
    const Places places("/srv/poste", "/opt/vorlane");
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
        {"D:\\images", "D:/images"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(places.fromWindowsPath(QString::fromUtf8(c.windows)), QString::fromUtf8(c.mapped))
            << c.windows;
}

// fromEnvironment() is the one reader of the process environment; the
// variable is changed here and put back as it was.
class ScopedRoot {
public:
    explicit ScopedRoot(const char* value)
        : had_(std::getenv("VORLANE_ROOT") != nullptr),
          old_(had_ ? std::getenv("VORLANE_ROOT") : "") {
        if (value)
            setenv("VORLANE_ROOT", value, 1);
        else
            unsetenv("VORLANE_ROOT");
    }
    ~ScopedRoot() {
        if (had_)
            setenv("VORLANE_ROOT", old_.c_str(), 1);
        else
            unsetenv("VORLANE_ROOT");
    }

private:
    bool had_;
    std::string old_;
};

TEST(FixedPlaces, EnvironmentGivesTheRootElseHomeAndTheProgramFolder) {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    {
        ScopedRoot root(folder.constData());
        EXPECT_EQ(Places::fromEnvironment().rootFolder(), folder + "/");
    }
    {
        ScopedRoot root("");
        EXPECT_EQ(Places::fromEnvironment().rootFolder(), QFile::encodeName(QDir::homePath()) + "/")
            << "an empty setting counts as none";
    }
    {
        ScopedRoot root(nullptr);
        EXPECT_EQ(Places::fromEnvironment().rootFolder(),
                  QFile::encodeName(QDir::homePath()) + "/");
    }
    const Places places = Places::fromEnvironment();
    EXPECT_TRUE(places.programFolder().endsWith('/'));
    EXPECT_TRUE(QDir(places.programFolderPath()).exists("common_tests"));
}

} // namespace
