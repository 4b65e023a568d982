// The program's icon, in a 16 and a 32 pixel size.
#pragma once

#include <QIcon>

namespace spoolet {

QIcon spooletIcon();

} // namespace spoolet
