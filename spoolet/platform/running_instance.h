// One spoolet per user: a later start asks the running one to show its
// window and ends, so that starting the program again is a way to the window.
#pragma once

#include <QLocalServer>
#include <QString>
#include <functional>

namespace vorlane::spoolet {

class RunningInstance {
public:
    // The user's own socket: in $XDG_RUNTIME_DIR (the user's private folder),
    // else in the temporary folder with the user's number in its name.
    static QString defaultPath();

    explicit RunningInstance(QString socketPath = defaultPath());

    // Asks a spoolet of this user that is already running to show its
    // window; whether one took the request. A socket held by another user is
    // never spoken to.
    bool askToShow();

    // From now on later starts reach this one: `show` runs on the window's
    // thread for each of their requests. False when the place could not be taken.
    bool listen(std::function<void()> show);

private:
    void answer();

    const QString path_;
    QLocalServer server_;
    std::function<void()> show_;
};

} // namespace vorlane::spoolet
