// Qt's own texts come in French once the translation is installed: the
// buttons of a question box and the Open dialog.
#include "common/qt_translation.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// The translation stays for one test only.
class QtTranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        translator = vorlane::installQtFrenchTranslation(*qApp);
        if (!translator)
            GTEST_SKIP() << "Qt's French translation is not installed (qt6-translations-l10n)";
    }
    void TearDown() override {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    QTranslator* translator = nullptr;
};

QString withoutMnemonic(QString text) {
    return text.remove(QLatin1Char('&'));
}

} // namespace

TEST_F(QtTranslationTest, QuestionBoxButtonsAreFrench) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Titre"), QStringLiteral("Texte"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(withoutMnemonic(box.button(QMessageBox::Cancel)->text()), QStringLiteral("Annuler"));
    EXPECT_EQ(withoutMnemonic(box.button(QMessageBox::Ok)->text()), QStringLiteral("OK"));
    QMessageBox yesNo(QMessageBox::Question, QStringLiteral("Titre"), QStringLiteral("Texte"),
                      QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(withoutMnemonic(yesNo.button(QMessageBox::Yes)->text()), QStringLiteral("Oui"));
    EXPECT_EQ(withoutMnemonic(yesNo.button(QMessageBox::No)->text()), QStringLiteral("Non"));
}

TEST_F(QtTranslationTest, OpenDialogIsFrench) {
    QFileDialog dialog(nullptr, QStringLiteral("Ouvrir un fichier"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(withoutMnemonic(buttons->button(QDialogButtonBox::Open)->text()),
              QStringLiteral("Ouvrir"));
    EXPECT_EQ(withoutMnemonic(buttons->button(QDialogButtonBox::Cancel)->text()),
              QStringLiteral("Annuler"));
    const auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    const auto* fileName = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    ASSERT_NE(lookIn, nullptr);
    ASSERT_NE(fileName, nullptr);
    EXPECT_EQ(withoutMnemonic(lookIn->text()), QStringLiteral("Voir dans :"));
    EXPECT_EQ(withoutMnemonic(fileName->text()), QStringLiteral("Nom de fichier :"));
}
