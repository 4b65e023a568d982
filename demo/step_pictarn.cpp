// pictarn: photo.txt names a generated photo; the viewer shows it full-screen,
// then Ctrl+R opens the renamer beside it.
#include "demo/steps.h"
#include "testing/child_process.h"
#include "testing/x_display.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <cstdio>

namespace vorlane::demo {
namespace {

// A landscape of our own: sky, sun, hills and a caption.
bool writeSamplePhoto(const std::filesystem::path& path, int width, int height,
                      const QString& caption) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0x3a, 0x7b, 0xd5));
    sky.setColorAt(1, QColor(0xbf, 0xe3, 0xff));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xff, 0xd5, 0x4a));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(width * 0.75, height * 0.25), height * 0.09, height * 0.09);
    p.setBrush(QColor(0x3f, 0x8f, 0x4a));
    p.drawEllipse(QPointF(width * 0.3, height * 1.05), width * 0.55, height * 0.45);
    p.setBrush(QColor(0x2f, 0x6f, 0x38));
    p.drawEllipse(QPointF(width * 0.85, height * 1.1), width * 0.45, height * 0.4);
    QFont font;
    font.setPixelSize(height / 12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(image.rect().adjusted(0, height / 20, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
               caption);
    p.end();
    std::filesystem::create_directories(path.parent_path());
    return image.save(QString::fromStdString(path.string()), "JPG", 90);
}

} // namespace

bool runPictarn(Sandbox& sandbox) {
    const auto photos = sandbox.root() / "photos";
    const auto photo = photos / "paysage.jpg";
    if (!writeSamplePhoto(photo, 4000, 3000, QStringLiteral("Vorlane — démonstration")))
        throw std::runtime_error("cannot write the sample photo");
    for (int i = 1; i <= 3; ++i)
        writeSamplePhoto(photos / ("vacances " + std::to_string(i) + ".JPG"), 800, 600,
                         QStringLiteral("Vacances %1").arg(i));
    sandbox.writeFile(sandbox.root() / "photo.txt", photo.string());
    std::printf("   photo.txt : %s (4000 x 3000)\n", photo.c_str());

    testing::XvfbServer x("1280x1024x24");
    std::vector<std::string> env = sandbox.environment();
    env.push_back(x.displayEnv());
    testing::ChildProcess pictarn(testing::ProcessOptions({sandbox.program("pictarn")}, env));
    const unsigned long viewer = waitForProgramWindow(x.display(), "^PICTARN$");
    sleepMs(700);
    screenshot(sandbox, x.display(), 0, "pictarn");
    const auto g = testing::windowGeometry(x.display(), viewer);
    std::printf("   visionneuse : %d x %d, la photo entière, centrée\n", g ? g->width : 0,
                g ? g->height : 0);

    xdo(x.display(), {"windowfocus", "--sync", std::to_string(viewer)});
    xdo(x.display(), {"key", "ctrl+r"});
    const unsigned long renamer = waitForProgramWindow(x.display(), "^Renomeur$");
    sleepMs(400);
    screenshot(sandbox, x.display(), renamer, "pictarn-renomeur");
    std::printf("   renommeur ouvert à côté de la visionneuse\n");
    return pictarn.running();
}

} // namespace vorlane::demo
