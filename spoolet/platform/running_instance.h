// One spoolet per user: a later start asks the running one to show its
// window and ends, so that starting the program again is a way to the window.
#pragma once

#include "posix/unique_fd.h"

#include <QString>
#include <functional>
#include <memory>
#include <sys/types.h>
#include <vector>

class QSocketNotifier;

namespace vorlane::spoolet {

class RunningInstance {
public:
    // The user's own socket: in $XDG_RUNTIME_DIR (the user's private folder),
    // else in the temporary folder with the user's number in its name.
    static QString defaultPath();

    explicit RunningInstance(QString socketPath = defaultPath());
    ~RunningInstance(); // the socket goes with the one that made it
    RunningInstance(const RunningInstance&) = delete;
    RunningInstance& operator=(const RunningInstance&) = delete;

    // Asks a spoolet of this user that is already running to show its
    // window; whether one took the request. A socket held by another user is
    // never spoken to.
    bool askToShow();

    // From now on later starts reach this one: `show` runs on the window's
    // thread for each of their requests. False when the place could not be taken.
    bool listen(std::function<void()> show);

private:
    struct Request;

    // 0 once the socket listens, else why not (an errno value).
    int bindAndListen();
    void acceptWaiting();
    void readFrom(Request* request);
    void drop(Request* request);

    const QString path_;
    posix::UniqueFd listening_;
    std::unique_ptr<QSocketNotifier> waiting_;
    // The socket file this one made: only that one is removed at the end.
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::vector<std::unique_ptr<Request>> requests_;
    std::function<void()> show_;
};

} // namespace vorlane::spoolet
