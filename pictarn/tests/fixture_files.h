// Files the window tests make and read back by the bytes of their names, on
// either system: the name bytes are the ones the file-system seam takes (the
// system's own bytes on POSIX, the UTF-8 form of the UTF-16 name on Windows).
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <system_error>
#include <vector>

// Failures show Qt's texts and byte strings as text, not as lists of code units.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toStdString() << '"';
}

namespace vorlane::pictarn::testing {

inline std::filesystem::path nativePath(const QByteArray& bytes) {
#ifdef _WIN32
    return std::filesystem::path(QString::fromUtf8(bytes).toStdWString());
#else
    return std::filesystem::path(bytes.toStdString());
#endif
}

inline QByteArray nameBytesOf(const std::filesystem::path& name) {
#ifdef _WIN32
    return QString::fromStdWString(name.wstring()).toUtf8();
#else
    return QByteArray::fromStdString(name.string());
#endif
}

// Makes or overwrites the file at path with bytes.
inline bool writeNamed(const QByteArray& path, const QByteArray& bytes) {
    std::ofstream out(nativePath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.constData(), bytes.size());
    return bool(out.flush());
}

// The file's bytes, or "<missing>" when there is none to read.
inline QByteArray readNamed(const QByteArray& path) {
    std::ifstream in(nativePath(path), std::ios::binary);
    if (!in)
        return "<missing>";
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return QByteArray::fromStdString(bytes);
}

inline bool renameNamed(const QByteArray& from, const QByteArray& to) {
    std::error_code error;
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    return !error;
}

// The names in folder but those with a leading dot, in byte order.
inline QByteArrayList namesIn(const QByteArray& folder) {
    QByteArrayList names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(nativePath(folder), error)) {
        const QByteArray name = nameBytesOf(entry.path().filename());
        if (!name.startsWith('.'))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Names a careless decoding gets wrong, with the text the lists show for
// each: on POSIX bytes that are no UTF-8 and U+FFFD itself; on Windows
// characters that no ANSI code page holds (one of them outside the BMP).
struct OddName {
    QByteArray bytes;
    QString shown;
};
inline std::vector<OddName> oddNames() {
#ifdef _WIN32
    return {{"z\xCE\xA9", QStringLiteral("z\u03A9")},
            {"r\xF0\x9F\x93\xB7", QString::fromUtf8("r\xF0\x9F\x93\xB7")}};
#else
    return {{"z\xE9", QStringLiteral("z\\xE9")}, {"r\xEF\xBF\xBD", QStringLiteral("r\uFFFD")}};
#endif
}

} // namespace vorlane::pictarn::testing
