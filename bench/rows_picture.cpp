// Picture rows: the viewer's load, fit and draw of a large JPEG against
// djpeg's scaled decode (and, for information, a full-size decode), its peak
// memory against the same load of a screen-sized picture, and the program's
// start to the picture on screen against feh's.
#include "bench/inputs.h"
#include "bench/measure.h"
#include "bench/picture_screen.h"
#include "bench/rows.h"

#include <QImage>
#include <QImageReader>
#include <QString>
#include <stdexcept>

namespace vorlane::bench {

std::vector<Row> pictureRows(const Options& options) {
    const std::string large = options.work + "/large.jpg";
    const std::string medium = options.work + "/medium.jpg";
    // --quick keeps the proportions and the fact that the large one is far
    // bigger than the screen, at a fraction of the generation time.
    if (options.quick) {
        writeNoisyJpeg(large, 3000, 2000);
        writeNoisyJpeg(medium, 800, 600);
    } else {
        writeNoisyJpeg(large, 6000, 4000);
        writeNoisyJpeg(medium, 1600, 1200);
    }
    const QString largePath = QString::fromStdString(large);

    PictureScreen screen;
    bool shown = true;
    auto ours = [&] { return timeCall([&] { shown = screen.show(largePath) && shown; }); };
    auto fullDecode = [&] {
        return timeCall([&] {
            QImageReader reader(largePath);
            const QImage image = reader.read();
            if (image.isNull())
                throw std::runtime_error("QImageReader could not decode the picture");
        });
    };
    auto djpeg = [&] { return runProcess({"djpeg", "-scale", "1/4", large}); };
    auto helper = [&](const std::string& file) {
        return [&options, file] {
            return runMeasuringMemory({options.tools + "/vorlane_bench_picture", file});
        };
    };

    // One run of each first, so that the file is in the page cache for every side.
    ours();
    fullDecode();
    djpeg();
    const Sample oursTime = medianOf(options.repeats, ours);
    const Sample djpegTime = medianOf(options.repeats, djpeg);
    const Sample fullTime = medianOf(options.repeats, fullDecode);
    const Sample largeMemory = medianOf(options.repeats, helper(large));
    const Sample mediumMemory = medianOf(options.repeats, helper(medium));

    std::vector<Row> rows;
    Row onScreen("picture on screen", "ms", 1.5);
    onScreen.ours = oursTime.seconds * 1000;
    onScreen.peer = djpegTime.seconds * 1000;
    onScreen.measured = shown && djpegTime.exitCode == 0;
    onScreen.note = "peer: djpeg -scale 1/4";
    if (!onScreen.measured)
        onScreen.note = shown ? "djpeg failed" : "the picture was not shown";
    rows.push_back(onScreen);

    Row memory("picture memory", "MB", 1.5);
    memory.ours = largeMemory.peakRssKb / 1024.0;
    memory.peer = mediumMemory.peakRssKb / 1024.0;
    memory.measured = largeMemory.exitCode == 0 && mediumMemory.exitCode == 0;
    memory.note =
        options.quick ? "peak RSS, 3000x2000 vs 800x600" : "peak RSS, 6000x4000 vs 1600x1200";
    if (!memory.measured)
        memory.note = "the helper could not show a picture";
    rows.push_back(memory);

    // For information: a scaled decode still reads all the compressed data,
    // so our own full decode is no peer to beat by a set factor.
    Row avoided("full decode avoided", "ms", 0);
    avoided.goal = Row::Goal::None;
    avoided.ours = oursTime.seconds * 1000;
    avoided.peer = fullTime.seconds * 1000;
    avoided.measured = shown;
    avoided.note = "peer: full-size QImageReader decode";
    rows.push_back(avoided);

    rows.push_back(pictureStartRow(options));
    return rows;
}

} // namespace vorlane::bench
