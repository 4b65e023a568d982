// spoolet's profile on Windows: the profile functions of win.ini read back what was written.
#include "spoolet/platform/windows/windows_profile_store.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using vorlane::spoolet::WindowsProfileStore;

// A section of the test's own, removed before and after (the Wine prefix is the run's own too).
class WindowsProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override { WriteProfileStringW(section, nullptr, nullptr); }
    void TearDown() override { WriteProfileStringW(section, nullptr, nullptr); }
    static constexpr const wchar_t* section = L"VorlaneProfileTest";
    const QString name = QString::fromWCharArray(section);
    WindowsProfileStore store;
};

TEST_F(WindowsProfileStoreTest, KeysAndValuesReadBackAsWritten) {
    EXPECT_TRUE(store.keyNames(name).isEmpty()) << "a missing section has no keys";
    EXPECT_FALSE(store.value(name, QStringLiteral("Beta"))) << "a missing key has no value";

    const QString port = QString::fromUtf8("winspool,Ne00:,15,45 \xc3\xa9t\xc3\xa9");
    store.write(name, QStringLiteral("Alpha"), QStringLiteral("winspool,Ne01:,15,45"));
    store.write(name, QStringLiteral("Beta"), port);
    store.write(name, QStringLiteral("Vide"), QString());
    EXPECT_EQ(store.keyNames(name), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"),
                                                 QStringLiteral("Vide")}));
    EXPECT_EQ(store.value(name, QStringLiteral("Beta")), port) << "text outside the code page";
    EXPECT_EQ(store.value(name, QStringLiteral("beta")), port) << "key names ignore case";
    EXPECT_EQ(store.value(name, QStringLiteral("Vide")), QString()) << "an empty value is a value";
    EXPECT_TRUE(store.answered());
}

TEST_F(WindowsProfileStoreTest, LongValuesAndListsComeWhole) {
    const QString longValue(5000, QLatin1Char('x'));
    store.write(name, QStringLiteral("Long"), longValue);
    QStringList keys{QStringLiteral("Long")};
    for (int i = 0; i < 300; ++i) {
        const QString key = QStringLiteral("Imprimante %1").arg(i, 3, 10, QLatin1Char('0'));
        store.write(name, key, QStringLiteral("winspool,Ne00:"));
        keys << key;
    }
    EXPECT_EQ(store.value(name, QStringLiteral("Long")), longValue);
    EXPECT_EQ(store.keyNames(name), keys) << "more names than the first buffer holds";
}

} // namespace
