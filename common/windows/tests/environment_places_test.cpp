// The fixed places on Windows: $VORLANE_ROOT, else the system drive, and the program's folder.
#include "common/fixed_places.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using vorlane::Places;

// The variable is changed for one block and put back as it was.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedVariable() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

TEST(WindowsPlaces, RootIsTheSettingElseTheSystemDrive) {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    struct {
        const char* what;
        const char* root;
        const char* drive;
        QByteArray expected;
    } cases[] = {
        {"the setting", folder.constData(), "C:", folder + "/"},
        {"an empty setting counts as none", "", "D:", "D:/"},
        {"no setting", nullptr, "C:", "C:/"},
        {"no drive named either", nullptr, nullptr, "C:/"},
    };
    for (const auto& c : cases) {
        ScopedVariable root("VORLANE_ROOT", c.root);
        ScopedVariable drive("SystemDrive", c.drive);
        EXPECT_EQ(Places::fromEnvironment().rootFolder(), c.expected) << c.what;
    }
}

TEST(WindowsPlaces, ProgramFolderHoldsThisTest) {
    const Places places = Places::fromEnvironment();
    ASSERT_TRUE(places.programFolder().endsWith('/'));
    EXPECT_FALSE(places.programFolder().contains('\\')) << "Qt's separators";
    EXPECT_TRUE(QDir(places.programFolderPath()).exists(QStringLiteral("common_tests.exe")));
}

TEST(WindowsPlaces, FixedPathsKeepTheirDrive) {
    const Places places("C:/", "C:/Program Files/Vorlane");
    EXPECT_EQ(places.fromWindowsPath(QStringLiteral("C:\\vorlane\\Email.txt")),
              QStringLiteral("C:/vorlane/Email.txt"));
    EXPECT_EQ(places.fromWindowsPath(QStringLiteral("c:\\photo.txt")),
              QStringLiteral("C:/photo.txt"));
}

} // namespace
