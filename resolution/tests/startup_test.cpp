// Both start-ups over a fake display and real settings files in a private folder.
#include "resolution/fakes/fake_display.h"
#include "resolution/fakes/memory_settings_files.h"
#include "resolution/lumora/form_load.h"
#include "resolution/lumoset/form_load.h"
#include "resolution/rules/form1.h"
#include "resolution/rules/settings_access.h"
#include "resolution/tests/settings_test_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

using namespace vorlane::resolution;
using vorlane::resolution::fakes::FakeDisplay;
using vorlane::resolution::fakes::MemorySettingsFiles;
namespace lumora = vorlane::lumora;
namespace lumoset = vorlane::lumoset;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> itemsOf(const ItemList& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.ListCount(); ++i)
        items.push_back(list.List(i));
    return items;
}

class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        folder = vorlane::resolution::testsupport::makeTestFolder("vorlane-startup");
        // 32 bits first, so that first-occurrence order differs from numeric order.
        display.modes = {{1280, 1024, 32}, {1024, 768, 32}, {1024, 768, 16},
                         {800, 600, 16},   {1024, 768, 16}, {1280, 1024, 16}};
    }
    void TearDown() override { fs::remove_all(folder); }

    void writeSettings(const char* fileName, const std::string& content) {
        std::ofstream(folder / fileName, std::ios::binary) << content;
    }
    std::string saved(const char* key) {
        return LitDansFichierIni(files, "Resolution", key, (folder / savedSizeFile).string(), "?");
    }

    fs::path folder;
    FakeDisplay display;
    vorlane::resolution::testsupport::PlatformSettingsFiles files;
};

TEST_F(StartUp, ListsHoldEachTextOnceInOrderOfFirstOccurrence) {
    Form1 form(display, files, folder);
    form.fillLists();
    EXPECT_EQ(itemsOf(form.List1),
              (std::vector<std::string>{"1280 x 1024", "1024 x 768", "800 x 600"}));
    EXPECT_EQ(itemsOf(form.Combo1), (std::vector<std::string>{"32", "16"}));
}

TEST_F(StartUp, LumoraAppliesTheSavedSizeAt16BitsAndEnds) {
    writeSettings(savedSizeFile, "[Resolution]\nX= 1024\nY= 768\n");
    Form1 form(display, files, folder);
    const RunOutcome outcome = lumora::Form_Load(form);
    EXPECT_EQ(outcome.status, ExitStatus::Applied);
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(display.changes, (std::vector<DisplayMode>{{1024, 768, 16}}));
    // The first 1024 x 768 mode at 16 bits in catalogue order was picked.
    EXPECT_EQ(form.m_Resolution, form.m_Resolutions->Resolutions()[2]);
    EXPECT_EQ(form.Txt_Res.Text, "1024 x 768");
    EXPECT_EQ(form.Combo1.Text, "16");
    EXPECT_TRUE(form.ended());
}

struct FailureCase {
    const char* name;
    const char* settings; // nullptr: no file
    ExitStatus status;
    const char* messagePart;
};

TEST_F(StartUp, LumoraChangesNothingWhenThereIsNoModeToApply) {
    const FailureCase cases[] = {
        {"missing file", nullptr, ExitStatus::NoWantedSize, "fResolution.txt"},
        {"missing key", "[Resolution]\nX=1024\n", ExitStatus::NoWantedSize, "clés X et Y"},
        {"size not offered", "[Resolution]\nX=1600\nY=1200\n", ExitStatus::SizeNotOffered,
         "1600 x 1200 n'est pas proposée"},
        {"listed but not at 16 bits", "[Resolution]\nX=1280\nY=1024\n", ExitStatus::SizeNotOffered,
         "en 16 bits"},
    };
    // Only 32 bits for 1280 x 1024 on a display that can change depth.
    display.modes.pop_back();
    for (const auto& c : cases) {
        fs::remove(folder / savedSizeFile);
        if (c.settings)
            writeSettings(savedSizeFile, c.settings);
        Form1 form(display, files, folder);
        const RunOutcome outcome = lumora::Form_Load(form);
        EXPECT_EQ(outcome.status, c.status) << c.name;
        EXPECT_NE(outcome.message.find(c.messagePart), std::string::npos) << outcome.message;
        EXPECT_TRUE(form.ended()) << c.name;
    }
    EXPECT_TRUE(display.changes.empty());
}

TEST_F(StartUp, MessageShowsFileBytesOnlyAsPrintableText) {
    // Escape sequences, a bell, a NUL, a stray byte and a C1 control: each
    // shown as '?', the accented letter kept.
    writeSettings(savedSizeFile, std::string("[Resolution]\nX=\x1b[2J1024\a\nY=7é\0\xff"
                                             "\xc2\x9b"
                                             "68\n",
                                             37));
    Form1 form(display, files, folder);
    const RunOutcome outcome = lumora::Form_Load(form);
    EXPECT_EQ(outcome.status, ExitStatus::SizeNotOffered);
    EXPECT_EQ(outcome.message, "La taille d'écran ?[2J1024? x 7é????68 n'est pas proposée "
                               "par l'écran : il n'a pas été changé.");
    EXPECT_TRUE(display.changes.empty());
}

TEST_F(StartUp, FixedDepthAppliesTheSizeAtTheDepthInEffect) {
    display.modes = {{1280, 1024, 24}, {1024, 768, 24}, {800, 600, 24}};
    display.depth = 24;
    writeSettings(savedSizeFile, "[Resolution]\nX=1024\nY=768\n");
    Form1 form(display, files, folder);
    EXPECT_EQ(lumora::Form_Load(form).status, ExitStatus::Applied);
    EXPECT_EQ(display.changes, (std::vector<DisplayMode>{{1024, 768, 24}}));
    EXPECT_EQ(form.Combo1.Text, "24");
}

TEST_F(StartUp, RefusedChangeGivesItsOwnStatus) {
    writeSettings(savedSizeFile, "[Resolution]\nX=800\nY=600\n");
    display.refuseAll = true;
    const struct {
        ChangeOutcome refusal;
        ExitStatus status;
        const char* messagePart;
    } cases[] = {
        {ChangeOutcome::Refused, ExitStatus::ChangeRefused, "a refusé la taille 800 x 600"},
        {ChangeOutcome::SizesFixed, ExitStatus::NoSizeChanges, "il faut une session X11"},
        // Sent, then no answer: not a refusal, the size may still change.
        {ChangeOutcome::Unconfirmed, ExitStatus::ChangeUnconfirmed,
         "la nouvelle taille peut encore s'appliquer"},
    };
    for (const auto& c : cases) {
        display.refusal = c.refusal;
        Form1 form(display, files, folder);
        const RunOutcome outcome = lumora::Form_Load(form);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_NE(outcome.message.find(c.messagePart), std::string::npos) << outcome.message;
    }
}

TEST_F(StartUp, ListClickWithoutASizePicksNothing) {
    Form1 form(display, files, folder);
    form.fillLists();
    form.Combo1.Text = "16";
    form.Combo1_Click();
    EXPECT_EQ(form.m_Resolution, nullptr);
    EXPECT_FALSE(form.Btn_Apply.Enabled);
    form.List1.SelectText("800 X 600"); // letter case ignored
    form.Combo1_Click();
    ASSERT_NE(form.m_Resolution, nullptr);
    EXPECT_EQ(form.m_Resolution->Width, 800.0f);
    EXPECT_TRUE(form.Btn_Apply.Enabled);
}

TEST_F(StartUp, LumosetSavesTheSizeInEffectThenSwitches) {
    writeSettings(wantedSizeFile, "[Resolution]\nX=1024\nY=768\n");
    Form1 form(display, files, folder);
    const RunOutcome outcome = lumoset::Form_Load(form);
    EXPECT_EQ(outcome.status, ExitStatus::Applied);
    EXPECT_EQ(saved("X"), "1280");
    EXPECT_EQ(saved("Y"), "1024");
    EXPECT_EQ(display.changes, (std::vector<DisplayMode>{{1024, 768, 16}}));
    EXPECT_TRUE(form.ended());
}

TEST_F(StartUp, LumosetSavesEvenWithoutAWantedSize) {
    Form1 form(display, files, folder);
    EXPECT_EQ(lumoset::Form_Load(form).status, ExitStatus::NoWantedSize);
    EXPECT_EQ(saved("X"), "1280");
    EXPECT_TRUE(display.changes.empty());
}

TEST_F(StartUp, LumosetDoesNotSwitchWhenTheSizeCannotBeSaved) {
    writeSettings(wantedSizeFile, "[Resolution]\nX=1024\nY=768\n");
    fs::create_directory(folder / savedSizeFile);
    Form1 form(display, files, folder);
    const RunOutcome outcome = lumoset::Form_Load(form);
    EXPECT_EQ(outcome.status, ExitStatus::SettingsNotWritable);
    EXPECT_NE(outcome.message.find("fResolution.txt"), std::string::npos);
    EXPECT_TRUE(display.changes.empty());
}

TEST_F(StartUp, LumosetWithoutALitScreenWritesNothing) {
    writeSettings(wantedSizeFile, "[Resolution]\nX=1024\nY=768\n");
    display.size.reset();
    Form1 form(display, files, folder);
    EXPECT_EQ(lumoset::Form_Load(form).status, ExitStatus::NoScreenSize);
    EXPECT_FALSE(fs::exists(folder / savedSizeFile));
    EXPECT_TRUE(display.changes.empty());
}

TEST_F(StartUp, DisplayThatCannotChangeSizesGetsNothingWritten) {
    writeSettings(wantedSizeFile, "[Resolution]\nX=1024\nY=768\n");
    display.changesSizes = false;
    for (const auto load : {lumoset::Form_Load, lumora::Form_Load}) {
        Form1 form(display, files, folder);
        const RunOutcome outcome = load(form);
        EXPECT_EQ(outcome.status, ExitStatus::NoSizeChanges);
        EXPECT_TRUE(outcome.message.ends_with("l'écran n'a pas été changé.")) << outcome.message;
        EXPECT_FALSE(fs::exists(folder / savedSizeFile));
    }
    EXPECT_TRUE(display.changes.empty());
}

TEST(UnreadableSettings, EndWithTheirStatusAndChangeNothing) {
    const std::string folder = "/programs";
    const std::string saved = (fs::path(folder) / savedSizeFile).string();
    const std::string wanted = (fs::path(folder) / wantedSizeFile).string();
    const struct {
        const char* name;
        RunOutcome (*load)(Form1&);
        std::string unreadable;
        ExitStatus status;
    } cases[] = {
        {"lumoset, fResolution.txt", lumoset::Form_Load, saved, ExitStatus::SettingsNotWritable},
        {"lumoset, fResol.ini", lumoset::Form_Load, wanted, ExitStatus::NoWantedSize},
        {"lumora, fResolution.txt", lumora::Form_Load, saved, ExitStatus::NoWantedSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDisplay display;
        display.modes = {{1280, 1024, 16}, {1024, 768, 16}};
        MemorySettingsFiles files;
        files.files[saved] = {FileState::Read, "[Resolution]\r\nX=1024\r\nY=768\r\n"};
        files.files[wanted] = {FileState::Read, "[Resolution]\r\nX=1024\r\nY=768\r\n"};
        files.files[c.unreadable] = {FileState::Unreadable, {}};
        Form1 form(display, files, folder);
        const RunOutcome outcome = c.load(form);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_NE(outcome.message.find(c.unreadable + " n'est pas un fichier ordinaire"),
                  std::string::npos)
            << outcome.message;
        EXPECT_TRUE(display.changes.empty());
        EXPECT_EQ(files.files[c.unreadable].state, FileState::Unreadable);
        // lumoset still saves the size when only fResol.ini is unreadable.
        EXPECT_EQ(files.replacements, c.unreadable == wanted ? 1 : 0);
    }
}

TEST(SavedSize, IsWrittenOnlyWhenTheFileDoesNotHoldItAlready) {
    const std::string folder = "/programs";
    const std::string saved = (fs::path(folder) / savedSizeFile).string();
    const std::string wanted = (fs::path(folder) / wantedSizeFile).string();
    const struct {
        const char* name;
        std::optional<std::string> before; // fResolution.txt, if any
        int replacements;
    } cases[] = {
        {"already the size in effect", "[Resolution]\r\nX= 1280\r\nY= 1024\r\n", 0},
        {"another size", "[Resolution]\r\nX= 1024\r\nY= 768\r\n", 1},
        {"no file yet", std::nullopt, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDisplay display;
        display.modes = {{1280, 1024, 16}, {1024, 768, 16}};
        MemorySettingsFiles files;
        files.files[wanted] = {FileState::Read, "[Resolution]\r\nX=1024\r\nY=768\r\n"};
        if (c.before)
            files.files[saved] = {FileState::Read, *c.before};
        Form1 form(display, files, folder);
        EXPECT_EQ(lumoset::Form_Load(form).status, ExitStatus::Applied);
        EXPECT_EQ(files.replacements, c.replacements);
        EXPECT_EQ(files.files[saved].bytes, "[Resolution]\r\nX= 1280\r\nY= 1024\r\n");
        EXPECT_EQ(display.changes, (std::vector<DisplayMode>{{1024, 768, 16}}));
    }
}

TEST(ValueText, HasABlankWhereTheSignGoes) {
    EXPECT_EQ(lumoset::valueText(1024), " 1024");
    EXPECT_EQ(lumoset::valueText(-5), "-5");
}

} // namespace
