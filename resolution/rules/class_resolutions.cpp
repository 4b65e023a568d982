// The display-mode catalogue over the display layer.
#include "resolution/rules/class_resolutions.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace vorlane::resolution {
namespace {

// Nearest whole number, halves to even; values no display could take become 0
// so that the display refuses them instead of the cast overflowing.
int roundToInt(float value) {
    const double rounded = std::nearbyint(static_cast<double>(value));
    if (!std::isfinite(rounded) || rounded < INT_MIN || rounded > INT_MAX)
        return 0;
    return static_cast<int>(rounded);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

void Class_Resolution::Apply() const {
    display_->change({roundToInt(Width), roundToInt(Height), roundToInt(Bits)});
}

LookupValue::LookupValue(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(parsed))
        return;
    value_ = parsed;
}

const ResolutionList& Class_Resolutions::Resolutions() {
    if (!m_Modes)
        EnumResolutions();
    return *m_Modes;
}

bool Class_Resolutions::Exists(const LookupValue& Width, const LookupValue& Height,
                               const LookupValue& Bits) {
    return Resolution(Width, Height, Bits) != nullptr;
}

std::shared_ptr<Class_Resolution> Class_Resolutions::Resolution(const LookupValue& Width,
                                                                const LookupValue& Height,
                                                                const LookupValue& Bits) {
    for (const auto& mode : Resolutions()) {
        if (Width.matches(mode->Width) && Height.matches(mode->Height) && Bits.matches(mode->Bits))
            return mode;
    }
    return nullptr;
}

bool Class_Resolutions::SetResolution(const LookupValue& new_Width, const LookupValue& new_Height,
                                      const LookupValue& new_Bits) {
    const auto mode = Resolution(new_Width, new_Height, new_Bits);
    if (!mode)
        return false;
    mode->Apply();
    return true;
}

// Starts at index 0: the first mode an X server lists is usually the
// monitor's preferred size, which a restore must be able to find.
void Class_Resolutions::EnumResolutions() {
    m_Modes.emplace();
    for (int index = 0;; ++index) {
        const auto listed = display_->mode(index);
        if (!listed)
            break;
        auto mode = std::make_shared<Class_Resolution>(*display_);
        mode->Bits = static_cast<float>(listed->bits);
        mode->Width = static_cast<float>(listed->width);
        mode->Height = static_cast<float>(listed->height);
        m_Modes->push_back(std::move(mode));
    }
}

} // namespace vorlane::resolution
