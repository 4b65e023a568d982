// The suite's own icons, for windows and the tray.
#pragma once

#include <QIcon>
#include <QString>

namespace vorlane {

// The icon of one program ("sendora", "pictarn", "spoolet", "lumoset",
// "lumora"), rendered from its SVG at build time at the usual small sizes; a
// null icon for an unknown name.
QIcon programIcon(const QString& program);

} // namespace vorlane
