// Writing a whole buffer to a descriptor.
#pragma once

#include <string_view>

namespace vorlane::posix {

// Writes every byte of data to the blocking descriptor fd, going on after
// short writes and interrupted calls. False on the first failing write (the
// bytes before it are written); errno then tells why.
bool writeAll(int fd, std::string_view data);

} // namespace vorlane::posix
