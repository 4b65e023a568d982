// List searches of the start-up's controls.
#include "resolution/rules/form_controls.h"

#include <algorithm>

namespace vorlane::resolution {
namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

int ItemList::FindStringExact(int start, std::string_view text) const {
    const int count = ListCount();
    if (count == 0)
        return -1;
    const int from = start >= 0 && start < count ? start : -1;
    for (int step = 1; step <= count; ++step) {
        const int index = (from + step) % count;
        if (equalIgnoringCase(items_[static_cast<std::size_t>(index)], text))
            return index;
    }
    return -1;
}

std::string ListBox::Text() const {
    return ListIndex >= 0 && ListIndex < ListCount() ? List(ListIndex) : std::string();
}

} // namespace vorlane::resolution
