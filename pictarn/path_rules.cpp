// The lists' rules: wildcard patterns, order, folder chain, mount choice.
#include "pictarn/path_rules.h"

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

void sortByName(QStringList& names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

std::vector<ChainStep> folderChain(const QString& folder) {
    std::vector<ChainStep> chain{{QStringLiteral("/"), QStringLiteral("/")}};
    const QString clean = QDir::cleanPath(folder);
    QString path;
    for (const QString& part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        chain.push_back({part, path});
    }
    return chain;
}

QString joinFolderAndName(const QString& folder, const QString& name) {
    return folder + QLatin1Char('/') + name;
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
