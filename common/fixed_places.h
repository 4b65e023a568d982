// Where the suite's fixed places lie on this system, resolved once per run.
#pragma once

#include <QByteArray>
#include <QString>

namespace vorlane {

// The folders a program's windows and file system work from: main() resolves
// them once with fromEnvironment() and hands the value on; tests build one
// over a temporary folder. Folders are bytes, as the file system names them.
class Places {
public:
    // Each folder gets a trailing "/" when it has none; an empty one stays
    // empty (an unknown folder).
    Places(QByteArray rootFolder, QByteArray programFolder);

    // The root is $VORLANE_ROOT when set and not empty, else the user's home
    // folder; the program folder is the one holding the running executable
    // (empty when the system cannot tell).
    static Places fromEnvironment();

    // The folder that stands for the system drive's root ("C:\"). Ends with "/".
    const QByteArray& rootFolder() const { return rootFolder_; }

    // The folder of the running program, where its settings lie. Ends with "/",
    // or is empty when unknown.
    const QByteArray& programFolder() const { return programFolder_; }
    QString programFolderPath() const; // the same, as text for Qt

    // Maps a fixed Windows-style path onto this system: the drive "C:\" (any
    // letter case) becomes rootFolder() and every backslash becomes "/"; any
    // other text is kept. A folder text without its trailing backslash stays
    // without one: "C:\vorlane" maps to "<root>/vorlane", which glued to
    // "Email.txt" names "<root>/vorlaneEmail.txt".
    QString fromWindowsPath(const QString& windowsPath) const;

private:
    QByteArray rootFolder_;
    QByteArray programFolder_;
};

} // namespace vorlane
