// Qt's own texts (standard buttons, file dialogs, context menus) in French.
#pragma once

class QCoreApplication;
class QTranslator;

namespace vorlane {

// Loads Qt's French translation (qtbase_fr, from Qt's translations folder)
// into the application. The translator belongs to the application; nothing
// when the translation is not installed (the texts stay Qt's own).
QTranslator* installQtFrenchTranslation(QCoreApplication& app);

} // namespace vorlane
