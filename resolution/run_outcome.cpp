// Mapping what the start-up saw to the programs' exit statuses and messages.
#include "resolution/run_outcome.h"

#include "resolution/form1.h"
#include "resolution/mode_texts.h"

namespace vorlane::resolution {

RunOutcome noDisplayOutcome() {
    return {ExitStatus::NoDisplay,
            "Aucun affichage X accessible (DISPLAY absent ou injoignable) : rien n'a été changé."};
}

RunOutcome displayLostOutcome() {
    return {ExitStatus::DisplayLost, "La connexion à l'affichage X a été perdue."};
}

RunOutcome outcomeOfRun(Form1& form, const std::string& wantedWidth,
                        const std::string& wantedHeight, const std::string& wantedFrom) {
    const std::string wanted = wantedWidth + std::string(sizeSeparator) + wantedHeight;
    if (wantedWidth.empty() || wantedHeight.empty())
        return {ExitStatus::NoWantedSize, "Aucune taille d'écran dans " + wantedFrom +
                                              " (fichier absent ou clés X et Y manquantes) : "
                                              "l'écran n'a pas été changé."};
    if (form.List1.ListIndex < 0)
        return {ExitStatus::SizeNotOffered, "La taille d'écran " + wanted +
                                                " n'est pas proposée par l'écran : "
                                                "il n'a pas été changé."};
    if (!form.m_Resolution)
        return {ExitStatus::SizeNotOffered, "La taille d'écran " + wanted +
                                                " n'est pas proposée en " + form.Combo1.Text +
                                                " bits par pixel : l'écran n'a pas été changé."};
    switch (form.display().lastChange()) {
    case ChangeOutcome::Accepted:
        return {ExitStatus::Applied, {}};
    case ChangeOutcome::NeedsX11Session:
        return {ExitStatus::NeedsX11Session,
                "Le serveur X de cette session Wayland refuse les changements de taille : "
                "il faut une session X11 ; l'écran n'a pas été changé."};
    case ChangeOutcome::NotAsked:
    case ChangeOutcome::Refused:
        break;
    }
    return {ExitStatus::ChangeRefused,
            "L'écran a refusé la taille " + wanted + " : il n'a pas été changé."};
}

} // namespace vorlane::resolution
