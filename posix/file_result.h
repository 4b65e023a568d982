// The outcome of reading or opening a named file: the value, or why not.
#pragma once

#include <cassert>
#include <utility>
#include <variant>

namespace vorlane::posix {

enum class FileError {
    Missing,        // nothing by that name (or a folder on the way is missing)
    NotRegularFile, // a folder, FIFO, device, socket, or a link not to be followed
    Unreadable,     // there, but it could not be opened or read (rights, I/O error)
    TooLarge,       // a regular file holding more bytes than the caller's bound
};

// A value of T, or the FileError that kept it from being made.
template <class T> class FileResult {
public:
    FileResult(T value) : state_(std::move(value)) {}
    FileResult(FileError error) : state_(error) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    T& value() {
        assert(ok());
        return std::get<T>(state_);
    }
    const T& value() const {
        assert(ok());
        return std::get<T>(state_);
    }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // The value, or fallback when there is none.
    T value_or(T fallback) const& { return ok() ? std::get<T>(state_) : std::move(fallback); }
    T value_or(T fallback) && {
        return ok() ? std::move(std::get<T>(state_)) : std::move(fallback);
    }

    // Only when !ok().
    FileError error() const {
        assert(!ok());
        return std::get<FileError>(state_);
    }

private:
    std::variant<T, FileError> state_;
};

} // namespace vorlane::posix
