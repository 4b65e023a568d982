// The real Open dialog offscreen: its settings, a chosen file, a cancel.
#include "sendora/ui/qt_file_dialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `answer` on the dialog once it is up, then returns what askOpenFile gave.
QString askAndAnswer(const vorlane::sendora::OpenFileRequest& request,
                     const std::function<void(QFileDialog&)>& answer) {
    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || answered)
            return;
        answered = true;
        answer(*dialog);
        if (dialog->isVisible()) { // an answer that failed must not leave the test waiting
            ADD_FAILURE() << "the dialog did not close";
            static_cast<QDialog*>(dialog)->reject();
        }
    });
    poll.start(20);
    vorlane::sendora::QtFileDialog dialog;
    const QString result = dialog.askOpenFile(request);
    EXPECT_TRUE(answered);
    return result;
}

TEST(QtFileDialog, OpensWithTheRequestAndReturnsTheChosenFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lettre"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString chosen = askAndAnswer(
        {QStringLiteral("Ouvrir"), QStringLiteral("(Tous)"), dir.path()}, [&](QFileDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Ouvrir"));
            EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptOpen);
            EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFile);
            EXPECT_EQ(d.directory().absolutePath(), QDir(dir.path()).absolutePath());
            EXPECT_EQ(d.nameFilters(), QStringList{QStringLiteral("(Tous) (*)")});
            // Typed as a user would: the name into the dialog's name box.
            auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QStringLiteral("lettre"));
            static_cast<QDialog&>(d).accept(); // public on QDialog
        });
    EXPECT_EQ(chosen, file);
}

TEST(QtFileDialog, CancelGivesTheEmptyText) {
    QTemporaryDir dir;
    EXPECT_EQ(askAndAnswer({QStringLiteral("Ouvrir"), QStringLiteral("(Tous)"), dir.path()},
                           [](QFileDialog& d) { d.reject(); }),
              QString());
}

} // namespace
