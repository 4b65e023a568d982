// Mapping what the start-up saw to the programs' exit statuses and messages.
#include "resolution/rules/run_outcome.h"

#include "resolution/rules/form1.h"
#include "resolution/rules/mode_texts.h"

namespace vorlane::resolution {
namespace {

// The length of the UTF-8 sequence of a printable character starting at `at`,
// or 0 for a control character (C0, DEL, C1) or bytes that are not UTF-8.
std::size_t printableLength(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    if (lead < 0x80)
        return lead >= 0x20 && lead != 0x7f ? 1 : 0;
    const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    if (length == 0 || lead > 0xf4 || at + length > text.size())
        return 0;
    char32_t code = lead & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3f);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) ||
        (code >= 0x80 && code <= 0x9f))
        return 0;
    return length;
}

// A text from a settings file as the message line shows it: every control
// character or stray byte becomes '?', so that the file cannot break the line
// or send escape sequences to the host's terminal or log.
std::string shown(const std::string& text) {
    std::string result;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = printableLength(text, at);
        result += length ? text.substr(at, length) : "?";
        at += length ? length : 1;
    }
    return result;
}

} // namespace

RunOutcome noDisplayOutcome() {
    return {ExitStatus::NoDisplay,
            "Aucun affichage X accessible (DISPLAY absent ou injoignable) : rien n'a été changé."};
}

RunOutcome displayLostOutcome() {
    return {ExitStatus::DisplayLost, "La connexion à l'affichage X a été perdue."};
}

RunOutcome noCompositorOutcome() {
    return {ExitStatus::NoDisplay, "Aucun compositeur Wayland accessible (WAYLAND_DISPLAY "
                                   "injoignable) : rien n'a été changé."};
}

RunOutcome compositorLostOutcome() {
    return {ExitStatus::DisplayLost, "La connexion au compositeur Wayland a été perdue avant "
                                     "toute demande de changement : rien n'a été changé."};
}

RunOutcome changeUnconfirmedOutcome() {
    return {ExitStatus::ChangeUnconfirmed,
            "Le compositeur Wayland a cessé de répondre après avoir reçu la demande : "
            "la nouvelle taille peut encore s'appliquer."};
}

RunOutcome noSizeInterfaceOutcome() {
    return {ExitStatus::NoSizeChanges,
            "Ce compositeur Wayland n'offre aucune interface pour changer la taille de "
            "l'écran : rien n'a été changé."};
}

RunOutcome noGnomeModuleOutcome() {
    return {ExitStatus::NoSizeChanges,
            "Le module gnome_display.so est introuvable ou illisible à côté du programme : "
            "la taille ne peut pas être changée sous GNOME ; rien n'a été changé."};
}

RunOutcome noX11ModuleOutcome() {
    return {ExitStatus::NoSizeChanges,
            "Le module x11_display.so est introuvable ou illisible à côté du programme : "
            "la taille de l'écran X ne peut pas être changée ; rien n'a été changé."};
}

RunOutcome noSizeChangesOutcome() {
    return {ExitStatus::NoSizeChanges,
            "Le serveur X de cette session Wayland refuse les changements de taille : "
            "il faut une session X11 ; l'écran n'a pas été changé."};
}

RunOutcome unreadableSettingsOutcome(ExitStatus status, const std::string& path) {
    return {status, "Le fichier " + shown(path) +
                        " n'est pas un fichier ordinaire lisible d'au plus 64 Kio (lien, dossier, "
                        "fichier spécial ou trop grand) : l'écran n'a pas été changé."};
}

RunOutcome outcomeOfRun(Form1& form, const std::string& wantedWidth,
                        const std::string& wantedHeight, const std::string& wantedFrom) {
    const std::string wanted =
        shown(wantedWidth) + std::string(sizeSeparator) + shown(wantedHeight);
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
    case ChangeOutcome::SizesFixed:
        return noSizeChangesOutcome();
    case ChangeOutcome::Unconfirmed:
        return changeUnconfirmedOutcome();
    case ChangeOutcome::NotAsked:
    case ChangeOutcome::Refused:
        break;
    }
    return {ExitStatus::ChangeRefused,
            "L'écran a refusé la taille " + wanted + " : il n'a pas été changé."};
}

} // namespace vorlane::resolution
