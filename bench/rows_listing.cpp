// Folder listing: the renamer window moved to a folder of 100 000 files
// until its file list holds them all, against the floor of a bare
// QListWidget given the same folder: read with readdir, sorted and filled in
// one step, each item's data set before it is added. The goal: listed within
// 100 ms of that bare read. The list's own layout, which runs later from the
// event loop, is not counted on either side.
#include "bench/inputs.h"
#include "bench/measure.h"
#include "bench/rows.h"
#include "common/fakes/recording_message_box.h"
#include "common/thread_call_queue.h"
#include "pictarn/platform/posix_file_system.h"
#include "pictarn/ui/file_list.h"
#include "pictarn/ui/folder_list.h"
#include "pictarn/ui/frm_renomer.h"

#include <QCoreApplication>
#include <QListWidget>
#include <algorithm>
#include <chrono>
#include <dirent.h>
#include <filesystem>
#include <memory>
#include <string_view>

namespace vorlane::bench {
namespace {

namespace fs = std::filesystem;

void waitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The file names of a folder, as readdir gives them.
std::vector<QByteArray> readNames(const std::string& folder) {
    std::vector<QByteArray> names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (entry->d_type != DT_DIR && name != "." && name != "..")
            names.emplace_back(entry->d_name);
    }
    return names;
}

} // namespace

std::vector<Row> listingRows(const Options& options) {
    const int count = options.quick ? 1000 : 100000;
    const std::string folder = options.work + "/listing";
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i)
        touchFile(folder + "/img_" + std::to_string(100000 + i).substr(1) + ".jpg");

    const vorlane::Places places(QByteArray::fromStdString(options.work), QByteArray());
    vorlane::pictarn::PosixFileSystem files(places);
    bool complete = true;
    auto ours = [&] {
        vorlane::fakes::RecordingMessageBox messages;
        vorlane::ThreadCallQueue calls; // as the program reads folders: off this thread
        vorlane::pictarn::FrmRenomer window(files, messages, calls, places);
        window.show();
        waitUntil(
            [&] { return window.findChild<vorlane::pictarn::FolderList*>("Dir1")->count() > 0; });
        auto* list = window.findChild<vorlane::pictarn::FileList*>("File1");
        auto* folders = window.findChild<vorlane::pictarn::FolderList*>("Dir1");
        const Sample s = timeCall([&] {
            folders->setPath(QByteArray(folder.c_str()));
            // Whether the list fills at once or when a read comes back.
            waitUntil([&] { return list->count() == count; });
        });
        complete = complete && list->count() == count;
        return s;
    };
    auto read = [&] {
        return timeCall([&] { complete = readNames(folder).size() == size_t(count) && complete; });
    };
    auto floor = [&] {
        QListWidget list;
        list.resize(400, 600);
        list.show();
        QCoreApplication::processEvents();
        const Sample s = timeCall([&] {
            std::vector<QByteArray> names = readNames(folder);
            std::sort(names.begin(), names.end());
            std::vector<QListWidgetItem*> items;
            items.reserve(names.size());
            for (const QByteArray& name : names) {
                auto* item = new QListWidgetItem(QString::fromUtf8(name));
                item->setData(Qt::UserRole, name);
                items.push_back(item);
            }
            list.setUpdatesEnabled(false);
            for (QListWidgetItem* item : items)
                list.addItem(item);
            list.setUpdatesEnabled(true);
        });
        complete = complete && list.count() == count;
        return s;
    };
    std::vector<double> oursTimes, floorTimes, readTimes;
    for (int round = 0; round <= options.repeats; ++round) {
        const double a = ours().seconds * 1000, b = floor().seconds * 1000,
                     c = read().seconds * 1000;
        if (round == 0)
            continue; // the folder and the libraries warm for every side
        oursTimes.push_back(a);
        floorTimes.push_back(b);
        readTimes.push_back(c);
    }
    fs::remove_all(folder);

    constexpr double afterRead = 100;
    const double bareRead = median(readTimes);
    Row row("folder listing", "ms", afterRead + bareRead);
    row.goal = Row::Goal::OursAtMost;
    row.ours = median(oursTimes);
    row.peer = median(floorTimes);
    row.measured = complete;
    char note[160];
    std::snprintf(note, sizeof note,
                  "%d files in the renamer; floor: a bare QListWidget; goal: %.0f ms after a "
                  "bare read (%.1f ms)",
                  count, afterRead, bareRead);
    row.note = note;
    if (!complete)
        row.note = "a list did not show every file";
    return {row};
}

} // namespace vorlane::bench
