// Batch rename: "Tout renommer" by numbering in the renamer window, in this
// process, against Debian's perl rename doing the same renames.
#include "bench/inputs.h"
#include "bench/measure.h"
#include "bench/rows.h"
#include "common/fakes/manual_call_queue.h"
#include "common/fakes/recording_message_box.h"
#include "pictarn/platform/posix_file_system.h"
#include "pictarn/rules/name_rules.h"
#include "pictarn/ui/file_list.h"
#include "pictarn/ui/folder_list.h"
#include "pictarn/ui/frm_renomer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <filesystem>

namespace vorlane::bench {
namespace {

namespace fs = std::filesystem;

std::string numbered(const char* stem, int number, int width) {
    std::string digits = std::to_string(number);
    return stem + std::string(size_t(std::max(0, width - int(digits.size()))), '0') + digits +
           ".jpg";
}

// img_0001.jpg ... in a fresh folder: numbered in list order, with the width
// the renamer pads to, so that numbering gives photo_<same digits>.jpg.
std::string makeFolder(const std::string& folder, int count) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    const int width = vorlane::pictarn::numberWidth(count);
    for (int i = 1; i <= count; ++i)
        touchFile(folder + "/" + numbered("img_", i, width));
    return folder;
}

bool renamedAsExpected(const std::string& folder, int count) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    const int width = vorlane::pictarn::numberWidth(count);
    if (names.size() != size_t(count))
        return false;
    for (int i = 1; i <= count; ++i)
        if (names[size_t(i - 1)] != numbered("photo_", i, width))
            return false;
    return true;
}

} // namespace

std::vector<Row> renameRows(const Options& options) {
    const int count = options.quick ? 100 : 10000;
    const int width = vorlane::pictarn::numberWidth(count);
    bool allRenamed = true;
    int run = 0;

    // The runs name their folder themselves; the root is only the drive list's first entry.
    const vorlane::Places places(QByteArray::fromStdString(options.work), QByteArray());
    vorlane::pictarn::PosixFileSystem files(places);
    auto ours = [&] {
        const std::string folder =
            makeFolder(options.work + "/rename-" + std::to_string(++run), count);
        vorlane::fakes::RecordingMessageBox messages; // answers OK to the confirmation
        vorlane::fakes::ManualCallQueue calls;        // the run's calls inside the click
        vorlane::pictarn::FrmRenomer window(files, messages, calls, places);
        window.show();
        window.findChild<vorlane::pictarn::FolderList*>("Dir1")->setPath(
            QByteArray(folder.c_str()));
        window.findChild<QRadioButton*>("Option1_0")->click(); // Numérotation
        window.findChild<QLineEdit*>("deb")->setText(QStringLiteral("photo_"));
        allRenamed =
            allRenamed && window.findChild<vorlane::pictarn::FileList*>("File1")->count() == count;
        QPushButton* all = window.findChild<QPushButton*>("Command2");
        const Sample s = timeCall([&] { all->click(); });
        allRenamed = allRenamed && renamedAsExpected(folder, count) && messages.calls.size() == 1;
        fs::remove_all(folder);
        return s;
    };
    auto peer = [&] {
        const std::string folder =
            makeFolder(options.work + "/rename-" + std::to_string(++run), count);
        std::vector<std::string> argv{"rename", "s|/img_|/photo_|"};
        for (int i = 1; i <= count; ++i)
            argv.push_back(folder + "/" + numbered("img_", i, width));
        const Sample s = runProcess(argv);
        allRenamed = allRenamed && s.exitCode == 0 && renamedAsExpected(folder, count);
        fs::remove_all(folder);
        return s;
    };
    const auto [oursTime, peerTime] = inTurns(options.repeats, ours, peer);
    Row row("batch rename", "ms", 1.0);
    row.ours = oursTime.seconds * 1000;
    row.peer = peerTime.seconds * 1000;
    row.measured = allRenamed;
    row.note = std::to_string(count) + " files, peer: perl rename";
    if (!allRenamed)
        row.note = "a side did not rename every file as expected";
    return {row};
}

} // namespace vorlane::bench
