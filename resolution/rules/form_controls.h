// The list, text and button controls of the window that the start-up drives, as plain objects.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::resolution {

// The entries of a list or of a combo box's list, unsorted.
class ItemList {
public:
    void Clear() { items_.clear(); }
    void AddItem(std::string text) { items_.push_back(std::move(text)); }
    int ListCount() const { return static_cast<int>(items_.size()); }
    const std::string& List(int index) const { return items_.at(static_cast<std::size_t>(index)); }

    // The index of the entry whose whole text equals the text, letter case
    // ignored, or -1. The search begins after `start` and wraps around to it,
    // so every entry is compared.
    int FindStringExact(int start, std::string_view text) const;

private:
    std::vector<std::string> items_;
};

class ListBox : public ItemList {
public:
    int ListIndex = -1; // the selected entry, -1 for none

    // The selected entry's text; empty without a selection.
    std::string Text() const;

    // Selects the entry equal to the text (as FindStringExact), or nothing.
    void SelectText(std::string_view text) { ListIndex = FindStringExact(0, text); }
};

class ComboBox : public ItemList {
public:
    std::string Text; // the editable text
};

class TextBox {
public:
    std::string Text;
};

class CommandButton {
public:
    bool Enabled = false;
};

} // namespace vorlane::resolution
