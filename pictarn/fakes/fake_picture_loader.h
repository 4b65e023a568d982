// A picture loader for tests: pictures held in memory by path, every load recorded.
#pragma once

#include "pictarn/platform/picture_loader.h"

#include <QHash>
#include <vector>

namespace vorlane::pictarn::fakes {

class FakePictureLoader final : public PictureLoader {
public:
    struct Load {
        QByteArray path;
        QSize bound;
    };

    // path then loads as image, whose size is the natural size.
    void add(const QByteArray& path, const QImage& image) { pictures_.insert(path, image); }

    // Decodes as the real loader does: a picture larger than bound comes
    // back scaled down to fit it, proportions kept.
    std::optional<LoadedPicture> load(const QByteArray& path, const QSize& bound) override {
        loads.push_back({path, bound});
        const auto found = pictures_.constFind(path);
        if (found == pictures_.constEnd())
            return std::nullopt;
        const QImage& image = *found;
        if (bound.isEmpty() || (image.width() <= bound.width() && image.height() <= bound.height()))
            return LoadedPicture{image, image.size()};
        return LoadedPicture{image.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                             image.size()};
    }

    std::vector<Load> loads;

private:
    QHash<QByteArray, QImage> pictures_;
};

} // namespace vorlane::pictarn::fakes
