// vorlane_render_icon <in.svg> <size> <out.png>: renders one of our SVG icons
// into a square PNG for the desktop's icon theme; with sizes "16,32,256" and
// an .ico output, into a Windows icon holding one PNG of each size.
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

QImage render(QSvgRenderer& svg, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    return image;
}

void appendLittleEndian(QByteArray& out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The ICO container: a header, one directory entry per image, then the
// images, stored as PNG (which Windows reads in icons since Vista). A width
// or height of 256 is written as 0.
bool saveIco(QSvgRenderer& svg, const std::vector<int>& sizes, const QString& path) {
    std::vector<QByteArray> pngs;
    for (const int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!render(svg, size).save(&buffer, "PNG"))
            return false;
        pngs.push_back(png);
    }
    QByteArray ico;
    appendLittleEndian(ico, 0, 2); // reserved
    appendLittleEndian(ico, 1, 2); // an icon, not a cursor
    appendLittleEndian(ico, static_cast<quint32>(sizes.size()), 2);
    quint32 offset = 6 + 16 * static_cast<quint32>(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const quint32 side = sizes[i] >= 256 ? 0 : static_cast<quint32>(sizes[i]);
        appendLittleEndian(ico, side, 1);
        appendLittleEndian(ico, side, 1);
        appendLittleEndian(ico, 0, 1);  // no palette
        appendLittleEndian(ico, 0, 1);  // reserved
        appendLittleEndian(ico, 1, 2);  // colour planes
        appendLittleEndian(ico, 32, 2); // bits per pixel
        appendLittleEndian(ico, static_cast<quint32>(pngs[i].size()), 4);
        appendLittleEndian(ico, offset, 4);
        offset += static_cast<quint32>(pngs[i].size());
    }
    for (const QByteArray& png : pngs)
        ico += png;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(ico) == ico.size();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: vorlane_render_icon <in.svg> <size> <out.png>\n"
                             "       vorlane_render_icon <in.svg> <size,size,...> <out.ico>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt wants a runtime folder and warns without one (a build run as root
    // has none): a private one for the few milliseconds this runs.
    std::optional<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime.emplace();
        QFile::setPermissions(runtime->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime->path().toLocal8Bit());
    }
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    const QString output = QString::fromLocal8Bit(argv[3]);
    if (!svg.isValid())
        return 1;
    if (output.endsWith(QLatin1String(".ico"))) {
        std::vector<int> sizes;
        for (const QByteArray& text : QByteArray(argv[2]).split(',')) {
            const int size = text.toInt();
            if (size <= 0 || size > 256)
                return 1;
            sizes.push_back(size);
        }
        return saveIco(svg, sizes, output) ? 0 : 1;
    }
    const int size = QByteArray(argv[2]).toInt();
    if (size <= 0)
        return 1;
    return render(svg, size).save(output, "PNG") ? 0 : 1;
}
