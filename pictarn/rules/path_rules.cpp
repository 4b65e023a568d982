// The lists' rules: wildcard patterns, order, folder chain, mount choice.
#include "pictarn/rules/path_rules.h"

#include <QDir>
#include <algorithm>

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

void sortByName(std::vector<ListEntry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const ListEntry& a, const ListEntry& b) {
        const int c = a.shown.compare(b.shown, Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
        return a.shown != b.shown ? a.shown < b.shown : a.bytes < b.bytes;
    });
}

std::vector<ChainStep> folderChain(const QByteArray& folder) {
    std::vector<QByteArray> parts;
    for (const QByteArray& part : folder.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::vector<ChainStep> chain{{QByteArray("/"), QByteArray("/")}};
    QByteArray path;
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
