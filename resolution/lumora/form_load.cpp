// lumora's start-up: read the saved size, find it among the modes, apply it, end.
#include "resolution/lumora/form_load.h"

namespace vorlane::resolution::lumora {

RunOutcome Form_Load(Form1& form) {
    const std::string file = form.settingsPath(savedSizeFile);
    const std::string width = form.LitDansFichierIni(settingsSection, "X", file, "");
    const std::string height = form.LitDansFichierIni(settingsSection, "Y", file, "");
    form.fillLists();
    form.applyWantedSize(width, height);
    return outcomeOfRun(form, width, height, file);
}

} // namespace vorlane::resolution::lumora
