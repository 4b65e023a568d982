// A MIME entity whose base64 body GMime's own encoder writes straight from the
// attachment file into the output stream.
#pragma once

#include "sendora/platform/gobject_ptr.h"

#include <gmime/gmime.h>

namespace vorlane::sendora {

// An entity of type `mediaType`/`subType`, base64-encoded, whose body is the
// first `size` bytes of the regular file `fd` (not taken over: the caller
// keeps it open until the message is written). GMime writes its headers and
// its place in the message; its body goes through g_mime_encoding_step in
// large blocks, with the line length and line ends of GMime's base64 filter,
// and not through the byte-by-byte line-end filter GMime puts on an entity's
// content. Writing fails when the file ends before `size`.
GObjectPtr<GMimePart> streamedAttachmentPart(const char* mediaType, const char* subType, int fd,
                                             gint64 size);

} // namespace vorlane::sendora
