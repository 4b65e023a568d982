// What the renamer's window tests share: the window with its controls found
// by their names, in a private root folder, answered by a recording message box.
#pragma once

#include "pictarn/tests/fixture_files.h"
#include "pictarn/tests/window_fixture.h"
#include "pictarn/ui/drive_list.h"
#include "pictarn/ui/file_list.h"
#include "pictarn/ui/folder_list.h"
#include "pictarn/ui/frm_renomer.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

namespace vorlane::pictarn::testing {

// The renamer's controls, found by their names.
struct Renamer {
    explicit Renamer(FrmRenomer& w)
        : window(&w), Drive1(find<DriveList>(w, "Drive1")), Dir1(find<FolderList>(w, "Dir1")),
          File1(find<FileList>(w, "File1")), Option1{find<QRadioButton>(w, "Option1_0"),
                                                     find<QRadioButton>(w, "Option1_1")},
          Label1(find<QLabel>(w, "Label1")), Label2(find<QLabel>(w, "Label2")),
          deb(find<QLineEdit>(w, "deb")), fin(find<QLineEdit>(w, "fin")),
          Command1(find<QPushButton>(w, "Command1")), Command2(find<QPushButton>(w, "Command2")),
          Command3(find<QPushButton>(w, "Command3")), Command4(find<QPushButton>(w, "Command4")),
          Check1(find<QCheckBox>(w, "Check1")), undo(w.findChild<QAction*>("AnnulerRenommage")) {}

    template <class T> static T* find(FrmRenomer& w, const char* name) {
        T* control = w.findChild<T*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    FrmRenomer* operator->() const { return window; }

    FrmRenomer* window;
    DriveList* Drive1;
    FolderList* Dir1;
    FileList* File1;
    QRadioButton* Option1[2];
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* deb;
    QLineEdit* fin;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QCheckBox* Check1;
    QAction* undo;
};

// A window and its controls, destroyed together.
struct OpenRenamer {
    std::unique_ptr<FrmRenomer> owned;
    Renamer controls;
    FrmRenomer* operator->() { return owned.get(); }
    Renamer& operator*() { return controls; }
};

class FrmRenomerTest : public RootFolderTest {
protected:
    OpenRenamer open() {
        auto window = std::make_unique<FrmRenomer>(files, messages, calls, places);
        window->show();
        Renamer controls(*window);
        return {std::move(window), controls};
    }
    static void select(Renamer& w, const QStringList& names) {
        w.File1->clearSelection();
        for (int i = 0; i < w.File1->count(); ++i)
            if (names.contains(w.File1->item(i)->text()))
                w.File1->item(i)->setSelected(true);
    }
    static void selectBytes(Renamer& w, const QByteArray& name) {
        w.File1->clearSelection();
        for (int i = 0; i < w.File1->count(); ++i)
            if (w.File1->entry(i).bytes == name)
                w.File1->item(i)->setSelected(true);
    }
    // Files of a folder as the system names them, in byte order.
    QByteArrayList bytesIn(const QString& folder = QString()) const {
        return namesIn(at(folder).toUtf8());
    }
    void writeBytes(const QByteArray& name, const QByteArray& content) {
        ASSERT_EQ(readNamed(root().toUtf8() + name), "<missing>") << name.toHex().toStdString();
        ASSERT_TRUE(writeNamed(root().toUtf8() + name, content)) << name.toHex().toStdString();
    }
    QByteArray readBytes(const QByteArray& name) const { return readNamed(root().toUtf8() + name); }
    void writeTwelve() {
        for (char c = 'a'; c <= 'l'; ++c)
            write(QStringLiteral("%1.jpg").arg(QLatin1Char(c)), QByteArray(1, c));
    }
    QStringList texts() const {
        QStringList t;
        for (const auto& call : messages.calls)
            t.push_back(call.text);
        return t;
    }
    const QString question = QStringLiteral("Voulez vous vraiment renommer les fichiers ?");
};

} // namespace vorlane::pictarn::testing
