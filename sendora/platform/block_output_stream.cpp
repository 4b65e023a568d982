// The block output stream: a GMimeStream subclass over a descriptor and one buffer.
#include "sendora/platform/block_output_stream.h"

#include "posix/write_all.h"

#include <chrono>
#include <new>
#include <string_view>
#include <vector>

namespace {

struct BlockOutput {
    GMimeStream parent;
    int fd;
    bool failed;
    std::vector<char>* pending; // owned; a GObject instance is not constructed by C++
    std::size_t blockSize;
    std::chrono::steady_clock::time_point deadline;
};

struct BlockOutputClass {
    GMimeStreamClass parent_class;
};

// G_DEFINE_TYPE's names, in GObject's own style.
G_DEFINE_TYPE(BlockOutput, block_output, GMIME_TYPE_STREAM)

BlockOutput* asBlockOutput(GMimeStream* stream) {
    return G_TYPE_CHECK_INSTANCE_CAST(stream, block_output_get_type(), BlockOutput);
}

bool writeAll(BlockOutput* self, const char* data, std::size_t size) {
    if (!self->failed && (std::chrono::steady_clock::now() >= self->deadline ||
                          !vorlane::posix::writeAll(self->fd, std::string_view(data, size))))
        self->failed = true;
    return !self->failed;
}

bool writePending(BlockOutput* self) {
    const bool ok = writeAll(self, self->pending->data(), self->pending->size());
    self->pending->clear();
    return ok;
}

ssize_t blockWrite(GMimeStream* stream, const char* buf, size_t len) {
    BlockOutput* self = asBlockOutput(stream);
    if (self->failed)
        return -1;
    if (self->pending->size() + len > self->blockSize && !writePending(self))
        return -1;
    if (len >= self->blockSize) {
        if (!writeAll(self, buf, len))
            return -1;
    } else {
        self->pending->insert(self->pending->end(), buf, buf + len);
    }
    stream->position += static_cast<gint64>(len);
    return static_cast<ssize_t>(len);
}

int blockFlush(GMimeStream* stream) {
    BlockOutput* self = asBlockOutput(stream);
    return !self->failed && writePending(self) ? 0 : -1;
}

gint64 blockTell(GMimeStream* stream) {
    return stream->position;
}

void blockFinalize(GObject* object) {
    delete reinterpret_cast<BlockOutput*>(object)->pending;
    G_OBJECT_CLASS(block_output_parent_class)->finalize(object);
}

void block_output_class_init(BlockOutputClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = blockFinalize;
    GMimeStreamClass* streamClass = GMIME_STREAM_CLASS(klass);
    streamClass->write = blockWrite;
    streamClass->flush = blockFlush;
    streamClass->close = blockFlush;
    streamClass->tell = blockTell;
}

void block_output_init(BlockOutput* self) {
    self->fd = -1;
    self->failed = false;
    self->pending = new std::vector<char>();
    self->blockSize = 0;
    self->deadline = std::chrono::steady_clock::time_point::max();
}

} // namespace

namespace vorlane::sendora {

GObjectPtr<GMimeStream> blockOutputStream(int fd, std::size_t blockSize,
                                          std::chrono::steady_clock::time_point deadline) {
    auto* self = static_cast<BlockOutput*>(g_object_new(block_output_get_type(), nullptr));
    self->fd = fd;
    self->blockSize = blockSize;
    self->deadline = deadline;
    self->pending->reserve(blockSize);
    g_mime_stream_construct(GMIME_STREAM(self), 0, -1);
    return adopt(GMIME_STREAM(self));
}

} // namespace vorlane::sendora
