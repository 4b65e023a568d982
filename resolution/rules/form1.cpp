// The start-up's steps and handlers, shared by both programs.
#include "resolution/rules/form1.h"

#include "resolution/rules/mode_texts.h"
#include "resolution/rules/settings_access.h"

namespace vorlane::resolution {

Form1::Form1(DisplayLayer& display, SettingsFiles& files, std::filesystem::path settingsFolder)
    : display_(&display), files_(&files), settingsFolder_(std::move(settingsFolder)) {}

void Form1::List1_Click() {
    if (ended_)
        return;
    const auto parts = splitText(List1.Text(), sizeSeparator);
    if (parts.size() < 2) {
        // Nothing picked (or not a size): no mode to apply.
        Txt_Res.Text.clear();
        m_Resolution = nullptr;
        Btn_Apply.Enabled = false;
        return;
    }
    Txt_Res.Text = parts[0] + std::string(sizeSeparator) + parts[1];
    m_Resolution =
        m_Resolutions ? m_Resolutions->Resolution(parts[0], parts[1], Combo1.Text) : nullptr;
    Btn_Apply.Enabled = true;
}

void Form1::Combo1_Click() {
    List1_Click();
}

void Form1::Btn_Apply_Click() {
    if (ended_ || !m_Resolution)
        return;
    m_Resolution->Apply();
}

void Form1::Btn_Quit_Click() {
    ended_ = true;
}

std::string Form1::LitDansFichierIni(const std::string& Section, const std::string& Cle,
                                     const std::string& Fichier,
                                     const std::string& ValeurParDefaut) const {
    return resolution::LitDansFichierIni(*files_, Section, Cle, Fichier, ValeurParDefaut);
}

std::int32_t Form1::EcritDansFichierIni(const std::string& Section, const std::string& Cle,
                                        const std::string& Valeur,
                                        const std::string& Fichier) const {
    return resolution::EcritDansFichierIni(*files_, Section, Cle, Valeur, Fichier);
}

std::int32_t
Form1::EcritDansFichierIni(const std::string& Section,
                           const std::vector<std::pair<std::string, std::string>>& Valeurs,
                           const std::string& Fichier) const {
    return resolution::EcritDansFichierIni(*files_, Section, Valeurs, Fichier);
}

std::string Form1::settingsPath(const std::string& fileName) const {
    // UTF-8 on every system, as the files seam takes names: a Windows
    // folder's name may lie outside the ANSI code page.
    const std::u8string path = (settingsFolder_ / fileName).u8string();
    return std::string(path.begin(), path.end());
}

bool Form1::isUnreadable(const std::string& Fichier) const {
    return files_->read(Fichier).state == FileState::Unreadable;
}

void Form1::fillLists() {
    m_Resolutions = std::make_unique<Class_Resolutions>(*display_);
    Combo1.Clear();
    List1.Clear();
    List1.ListIndex = -1;
    for (const auto& mode : m_Resolutions->Resolutions()) {
        const std::string depth = numberText(mode->Bits);
        if (Combo1.FindStringExact(0, depth) == -1)
            Combo1.AddItem(depth);
        const std::string size = sizeText(mode->Width, mode->Height);
        if (List1.FindStringExact(0, size) == -1)
            List1.AddItem(size);
    }
}

void Form1::applyWantedSize(const std::string& wantedWidth, const std::string& wantedHeight) {
    List1.SelectText(wantedWidth + std::string(sizeSeparator) + wantedHeight);
    Combo1.Text = wantedDepth;
    List1_Click();
    // An X screen keeps the depth it started with: the host asks for a size,
    // so the size is applied at the depth in effect.
    if (!m_Resolution && List1.ListIndex >= 0) {
        if (const auto depth = display_->fixedDepth()) {
            Combo1.Text = numberText(static_cast<float>(*depth));
            Combo1_Click();
        }
    }
    Btn_Apply_Click();
    Btn_Quit_Click();
}

} // namespace vorlane::resolution
