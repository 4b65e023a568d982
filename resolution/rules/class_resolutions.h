// The display-mode catalogue: one mode that can switch the display to itself, and the list of modes
// offered.
#pragma once

#include "resolution/rules/display_layer.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::resolution {

class Class_Resolution {
public:
    explicit Class_Resolution(DisplayLayer& display) : display_(&display) {}

    float Bits = 0;
    float Width = 0;
    float Height = 0;

    // Switches the display to Width x Height at Bits, each rounded to the
    // nearest whole number; whether the display accepted is not reported here.
    void Apply() const;

private:
    DisplayLayer* display_;
};

// A lookup argument: a number, or a text read as a decimal number. A text that
// is not a number (an empty text, for instance) matches no mode.
class LookupValue {
public:
    LookupValue(float v) : value_(v) {}
    LookupValue(double v) : value_(v) {}
    LookupValue(int v) : value_(v) {}
    LookupValue(std::string_view text);
    LookupValue(const char* text) : LookupValue(std::string_view(text)) {}
    LookupValue(const std::string& text) : LookupValue(std::string_view(text)) {}

    bool matches(float field) const { return value_ && static_cast<double>(field) == *value_; }

private:
    std::optional<double> value_;
};

using ResolutionList = std::vector<std::shared_ptr<Class_Resolution>>;

class Class_Resolutions {
public:
    explicit Class_Resolutions(DisplayLayer& display) : display_(&display) {}

    // The catalogue in the order the display lists its modes; built on first
    // use and never rebuilt, so later changes of the display are not seen.
    const ResolutionList& Resolutions();

    bool Exists(const LookupValue& Width, const LookupValue& Height, const LookupValue& Bits);

    // The catalogue's own object for the first mode that matches all three, or none.
    std::shared_ptr<Class_Resolution>
    Resolution(const LookupValue& Width, const LookupValue& Height, const LookupValue& Bits);

    // Applies the mode found as Resolution() finds it; false when there is none.
    bool SetResolution(const LookupValue& new_Width, const LookupValue& new_Height,
                       const LookupValue& new_Bits);

private:
    void EnumResolutions();

    DisplayLayer* display_;
    std::optional<ResolutionList> m_Modes;
};

} // namespace vorlane::resolution
