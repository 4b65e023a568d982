// lumora's start-up: read the saved size, find it among the modes, apply it, end.
#include "resolution/lumora/form_load.h"

namespace vorlane::lumora {

using namespace resolution;

RunOutcome Form_Load(Form1& form) {
    if (!form.display().canChangeSize())
        return noSizeChangesOutcome();
    const std::string file = form.settingsPath(savedSizeFile);
    const std::string width = form.LitDansFichierIni(settingsSection, "X", file, "");
    const std::string height = form.LitDansFichierIni(settingsSection, "Y", file, "");
    if (form.isUnreadable(file))
        return unreadableSettingsOutcome(ExitStatus::NoWantedSize, file);
    form.fillLists();
    form.applyWantedSize(width, height);
    return outcomeOfRun(form, width, height, file);
}

} // namespace vorlane::lumora
