// What pictarn takes from its command line.
#pragma once

#include <QByteArray>
#include <optional>
#include <vector>

namespace vorlane::pictarn {

// The picture to show in place of photo.txt's content: the first argument
// after the program's name, or the one after a leading "--" (so that a name
// starting with "-" can be given). Further arguments are ignored. Nothing
// when none is given, or the one given is empty.
std::optional<QByteArray> pictureArgument(const std::vector<QByteArray>& arguments);

// The index of the first "--" among argv[1..argc), or argc when there is
// none: the arguments before it are the ones Qt may take as its own options
// (-style, -reverse ...); the ones after it are names, whatever they look like.
int endOfOptions(int argc, char** argv);

// path made absolute against folder (the working folder), bytes kept as
// they are: "a.jpg" in "/home/u" gives "/home/u/a.jpg".
QByteArray absolutePath(const QByteArray& path, const QByteArray& folder);

} // namespace vorlane::pictarn
