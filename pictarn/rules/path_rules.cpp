// The lists' rules: wildcard patterns, order, folder chain, mount choice.
#include "pictarn/rules/path_rules.h"

#include <QDir>
#include <algorithm>
#include <string>

namespace vorlane::pictarn {

FilePattern::FilePattern(const QString& pattern) {
    for (const QString& wildcard : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        wildcards_.emplace_back(QRegularExpression::wildcardToRegularExpression(wildcard.trimmed()),
                                QRegularExpression::CaseInsensitiveOption);
}

bool FilePattern::matches(const QString& name) const {
    if (wildcards_.empty())
        return true;
    return std::any_of(wildcards_.begin(), wildcards_.end(),
                       [&](const QRegularExpression& re) { return re.match(name).hasMatch(); });
}

namespace {

// An ASCII name folds its letter case as the case-blind comparison of QString
// does; the key spares that comparison's per-character folding.
struct SortKey {
    std::string folded; // set only for an all-ASCII name
    bool ascii = true;
    ListEntry* entry = nullptr;
};

SortKey sortKey(ListEntry& entry) {
    SortKey key;
    key.entry = &entry;
    key.folded.reserve(size_t(entry.shown.size()));
    for (const QChar c : entry.shown) {
        const char16_t u = c.unicode();
        if (u >= 0x80) {
            key.ascii = false;
            key.folded.clear();
            break;
        }
        key.folded.push_back(u >= 'A' && u <= 'Z' ? char(u - 'A' + 'a') : char(u));
    }
    return key;
}

} // namespace

void sortByName(std::vector<ListEntry>& entries) {
    std::vector<SortKey> keys;
    keys.reserve(entries.size());
    for (ListEntry& entry : entries)
        keys.push_back(sortKey(entry));
    std::sort(keys.begin(), keys.end(), [](const SortKey& ka, const SortKey& kb) {
        const ListEntry& a = *ka.entry;
        const ListEntry& b = *kb.entry;
        const int c = ka.ascii && kb.ascii ? ka.folded.compare(kb.folded)
                                           : a.shown.compare(b.shown, Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
        return a.shown != b.shown ? a.shown < b.shown : a.bytes < b.bytes;
    });
    std::vector<ListEntry> sorted;
    sorted.reserve(entries.size());
    for (const SortKey& key : keys)
        sorted.push_back(std::move(*key.entry));
    entries = std::move(sorted);
}

namespace {

// "C:", "C:/..." or "c:\\...": a path of a Windows drive. A POSIX path in the
// lists always starts with "/", so no POSIX path is taken for one.
bool startsWithDrive(const QByteArray& path) {
    if (path.size() < 2 || path[1] != ':')
        return false;
    const auto letter = static_cast<unsigned char>(path[0]) | 0x20; // lower case
    return letter >= 'a' && letter <= 'z' &&
           (path.size() == 2 || path[2] == '/' || path[2] == '\\');
}

} // namespace

std::vector<ChainStep> folderChain(const QByteArray& folder) {
    // A drive's folders start at the drive, and "\\" separates them as "/" does.
    const bool drive = startsWithDrive(folder);
    QByteArray rest = drive ? folder.mid(2) : folder;
    if (drive)
        rest.replace('\\', '/');
    std::vector<QByteArray> parts;
    for (const QByteArray& part : rest.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::vector<ChainStep> chain{drive ? ChainStep{folder.left(2), folder.left(2) + '/'}
                                       : ChainStep{QByteArray("/"), QByteArray("/")}};
    QByteArray path = drive ? folder.left(2) : QByteArray();
    for (const QByteArray& part : parts) {
        path += '/' + part;
        chain.push_back({part, path});
    }
    return chain;
}

QByteArray joinFolderAndName(const QByteArray& folder, const QByteArray& name) {
    return folder + '/' + name;
}

bool isBrowsableMount(const QString& rootPath) {
    if (rootPath == QLatin1String("/"))
        return true;
    static const QString userPlaces[] = {QStringLiteral("/media/"), QStringLiteral("/mnt/"),
                                         QStringLiteral("/run/media/"), QStringLiteral("/home/")};
    const QString path = QDir::cleanPath(rootPath) + QLatin1Char('/');
    return std::any_of(std::begin(userPlaces), std::end(userPlaces), [&](const QString& place) {
        return path.startsWith(place) && path != place;
    });
}

} // namespace vorlane::pictarn
