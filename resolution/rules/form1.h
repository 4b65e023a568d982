// The window both programs run their job in, never shown: its lists, the picked mode and its
// handlers.
#pragma once

#include "resolution/rules/class_resolutions.h"
#include "resolution/rules/display_layer.h"
#include "resolution/rules/form_controls.h"
#include "resolution/rules/settings_files.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::resolution {

inline constexpr const char* savedSizeFile = "fResolution.txt";
inline constexpr const char* wantedSizeFile = "fResol.ini";
inline constexpr const char* settingsSection = "Resolution";
inline constexpr const char* wantedDepth = "16";

class Form1 {
public:
    Form1(DisplayLayer& display, SettingsFiles& files, std::filesystem::path settingsFolder);

    ListBox List1;
    TextBox Txt_Res;
    ComboBox Combo1;
    CommandButton Btn_Apply;
    CommandButton Btn_Quit;

    std::unique_ptr<Class_Resolutions> m_Resolutions;
    std::shared_ptr<Class_Resolution> m_Resolution;

    void List1_Click();
    void Combo1_Click();
    void Btn_Apply_Click();
    void Btn_Quit_Click();

    std::string LitDansFichierIni(const std::string& Section, const std::string& Cle,
                                  const std::string& Fichier,
                                  const std::string& ValeurParDefaut) const;
    std::int32_t EcritDansFichierIni(const std::string& Section, const std::string& Cle,
                                     const std::string& Valeur, const std::string& Fichier) const;
    std::int32_t
    EcritDansFichierIni(const std::string& Section,
                        const std::vector<std::pair<std::string, std::string>>& Valeurs,
                        const std::string& Fichier) const;

    // The settings file of that name in the settings folder (beside the
    // program, or the user's own for an installed suite).
    std::string settingsPath(const std::string& fileName) const;

    // Whether the file is there but cannot be read as a settings file (a
    // link, not a regular file, too large): LitDansFichierIni() then gives
    // the default, as for a missing file, and EcritDansFichierIni() fails.
    bool isUnreadable(const std::string& Fichier) const;

    // Creates the catalogue and fills both lists from it, each text once, in
    // the order of its first occurrence.
    void fillLists();

    // Selects the wanted size, looks it up at 16 bits per pixel (at the depth
    // in effect when the display cannot change depth), applies it and ends.
    void applyWantedSize(const std::string& wantedWidth, const std::string& wantedHeight);

    bool ended() const { return ended_; }
    DisplayLayer& display() { return *display_; }

private:
    DisplayLayer* display_;
    SettingsFiles* files_;
    std::filesystem::path settingsFolder_;
    bool ended_ = false;
};

} // namespace vorlane::resolution
