// Owners for GObject references (GMime objects), released on every path.
#pragma once

#include <glib-object.h>
#include <memory>

namespace vorlane::sendora {

struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object)
            g_object_unref(object);
    }
};

// Holds one reference to a GObject of type T.
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes over a reference that a GMime *_new() call returned.
template <typename T> GObjectPtr<T> adopt(T* object) {
    return GObjectPtr<T>(object);
}

struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<char, GFree>;

} // namespace vorlane::sendora
