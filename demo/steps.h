// The demo's steps, one per program's main job.
#pragma once

#include "demo/sandbox.h"

#include <functional>
#include <vector>

namespace vorlane::demo {

struct Step {
    const char* title;
    std::function<bool(Sandbox&)> run; // prints what happened; false when the job failed
};

bool runSendora(Sandbox& sandbox);
bool runPictarn(Sandbox& sandbox);
bool runSpoolet(Sandbox& sandbox);
bool runScreenSwitch(Sandbox& sandbox);

inline const std::vector<Step>& steps() {
    static const std::vector<Step> all = {
        {"sendora : un message avec une pièce jointe", runSendora},
        {"pictarn : une photo en plein écran, puis le renommeur", runPictarn},
        {"spoolet : choix de l'imprimante par défaut et suivi", runSpoolet},
        {"lumoset puis lumora : changement de taille d'écran et retour", runScreenSwitch},
    };
    return all;
}

} // namespace vorlane::demo
