// lumoset's start-up: save the current size for lumora, then read, find and apply the wanted one.
#include "resolution/lumoset/form_load.h"

namespace vorlane::lumoset {

using namespace resolution;

std::string valueText(int number) {
    // Built by appending: prepending to std::to_string's result makes GCC 12
    // at -O2 warn of an overlapping copy that cannot happen.
    std::string text = number < 0 ? "" : " ";
    text += std::to_string(number);
    return text;
}

RunOutcome Form_Load(Form1& form) {
    // Nothing is saved for a switch that cannot happen.
    if (!form.display().canChangeSize())
        return noSizeChangesOutcome();
    const auto current = form.display().currentSize();
    if (!current)
        return {ExitStatus::NoScreenSize, "Impossible de lire la taille actuelle de l'écran "
                                          "(aucune sortie allumée) : rien n'a été changé."};

    // Saved before anything else touches the display. When it cannot be saved
    // the display is left alone, or the size to come back to would be lost.
    const std::string saved = form.settingsPath(savedSizeFile);
    // Both values in one rewrite: one flush to disk, and never one without the other.
    const bool savedAll =
        form.EcritDansFichierIni(
            settingsSection, {{"X", valueText(current->width)}, {"Y", valueText(current->height)}},
            saved) != 0;
    if (!savedAll && form.isUnreadable(saved))
        return unreadableSettingsOutcome(ExitStatus::SettingsNotWritable, saved);
    if (!savedAll)
        return {ExitStatus::SettingsNotWritable,
                "Impossible d'enregistrer la taille actuelle de l'écran dans " + saved +
                    " : l'écran n'a pas été changé."};

    form.fillLists();
    const std::string file = form.settingsPath(wantedSizeFile);
    const std::string width = form.LitDansFichierIni(settingsSection, "X", file, "");
    const std::string height = form.LitDansFichierIni(settingsSection, "Y", file, "");
    if (form.isUnreadable(file))
        return unreadableSettingsOutcome(ExitStatus::NoWantedSize, file);
    form.applyWantedSize(width, height);
    return outcomeOfRun(form, width, height, file);
}

} // namespace vorlane::lumoset
