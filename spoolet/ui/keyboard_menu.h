// Shift+F10 on a list: its context menu, as the Menu key opens it.
#pragma once

class QAbstractItemView;

namespace vorlane::spoolet {

// From now on Shift+F10 on the view asks for its context menu the way the
// platform turns the Menu key into such a request (a keyboard context-menu
// event at the current item), so that both keys reach the same menu.
void openContextMenuOnShiftF10(QAbstractItemView* view);

} // namespace vorlane::spoolet
