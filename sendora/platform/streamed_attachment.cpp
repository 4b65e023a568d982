// The streamed attachment: a GMimePart whose write_to_stream writes the
// headers as GMime does and then the encoded file, block by block.
#include "sendora/platform/streamed_attachment.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>
#include <vector>

namespace vorlane::sendora {
namespace {

struct StreamedPart {
    GMimePart parent;
    int fd;
    gint64 size;
};

struct StreamedPartClass {
    GMimePartClass parentClass;
};

// 4096 lines of base64 a block (228 KiB of the file, 308 KiB encoded): a
// multiple of the 57 bytes of one line, so that every block but the last
// ends on a whole line, and about the block writer's own size.
constexpr std::size_t blockBytes = 57 * 4096;

ssize_t writeEncodedFile(StreamedPart* part, GMimeStream* stream) {
    std::vector<char> in(blockBytes);
    std::vector<char> out(GMIME_BASE64_ENCODE_LEN(blockBytes));
    GMimeEncoding encoder;
    g_mime_encoding_init_encode(&encoder, GMIME_CONTENT_ENCODING_BASE64);
    ssize_t total = 0;
    const auto put = [&](std::size_t length) {
        if (length == 0)
            return true;
        if (g_mime_stream_write(stream, out.data(), length) != static_cast<ssize_t>(length))
            return false;
        total += static_cast<ssize_t>(length);
        return true;
    };
    for (gint64 offset = 0; offset < part->size;) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<gint64>(part->size - offset, blockBytes));
        const ssize_t got = ::pread(part->fd, in.data(), wanted, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return -1; // a read error, or the file ended before its size
        offset += got;
        if (!put(g_mime_encoding_step(&encoder, in.data(), static_cast<std::size_t>(got),
                                      out.data())))
            return -1;
    }
    if (!put(g_mime_encoding_flush(&encoder, in.data(), 0, out.data())))
        return -1;
    return total;
}

ssize_t writeStreamedPart(GMimeObject* object, GMimeFormatOptions* options, gboolean contentOnly,
                          GMimeStream* stream) {
    auto* part = reinterpret_cast<StreamedPart*>(object);
    ssize_t total = 0;
    if (!contentOnly) {
        const ssize_t headers = g_mime_header_list_write_to_stream(
            g_mime_object_get_header_list(object), options, stream);
        if (headers < 0)
            return -1;
        const ssize_t newline =
            g_mime_stream_write_string(stream, g_mime_format_options_get_newline(options));
        if (newline < 0)
            return -1;
        total += headers + newline;
    }
    const ssize_t body = writeEncodedFile(part, stream);
    return body < 0 ? -1 : total + body;
}

void streamedPartClassInit(gpointer klass, gpointer) {
    GMIME_OBJECT_CLASS(klass)->write_to_stream = writeStreamedPart;
}

GType streamedPartType() {
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(StreamedPartClass);
        info.class_init = streamedPartClassInit;
        info.instance_size = sizeof(StreamedPart);
        return g_type_register_static(GMIME_TYPE_PART, "VorlaneStreamedPart", &info,
                                      static_cast<GTypeFlags>(0));
    }();
    return type;
}

} // namespace

GObjectPtr<GMimePart> streamedAttachmentPart(const char* mediaType, const char* subType, int fd,
                                             gint64 size) {
    auto* part = static_cast<StreamedPart*>(g_object_new(streamedPartType(), nullptr));
    part->fd = fd;
    part->size = size;
    auto owned = adopt(reinterpret_cast<GMimePart*>(part));
    GMimeContentType* type = g_mime_content_type_new(mediaType, subType);
    g_mime_object_set_content_type(GMIME_OBJECT(owned.get()), type);
    g_object_unref(type);
    g_mime_part_set_content_encoding(owned.get(), GMIME_CONTENT_ENCODING_BASE64);
    return owned;
}

} // namespace vorlane::sendora
