// The command-line rules of pictarn.
#include "pictarn/rules/command_line.h"

#include <cstring>

namespace vorlane::pictarn {

std::optional<QByteArray> pictureArgument(const std::vector<QByteArray>& arguments) {
    std::size_t first = 0;
    if (!arguments.empty() && arguments[0] == "--")
        first = 1;
    if (first >= arguments.size() || arguments[first].isEmpty())
        return std::nullopt;
    return arguments[first];
}

int endOfOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--") == 0)
            return i;
    return argc;
}

QByteArray absolutePath(const QByteArray& path, const QByteArray& folder) {
    if (path.startsWith('/'))
        return path;
    return folder.endsWith('/') ? folder + path : folder + '/' + path;
}

} // namespace vorlane::pictarn
