#include "shell/MenuPictures.h"

#include <QImage>
#include <QPixmap>
#include <map>
#include <string>

#include "platform/Resources.h"

namespace {

// The flags' size, as the drawing tool makes them.
constexpr int kFlagWidth = 24, kFlagHeight = 16;

const QImage& Strip(const char* name) {
    static std::map<std::string, QImage> strips;
    auto [at, added] = strips.try_emplace(name);
    if (added)
        if (const auto bytes = platform::FindResource(name)) at->second.loadFromData(bytes->data(), int(bytes->size()));
    return at->second;
}

// Picture k of a strip; a null icon outside it or where the strip is empty.
QIcon Cut(const char* strip, int k, int width, int height) {
    const QImage& pictures = Strip(strip);
    if (k < 0 || (k + 1) * width > pictures.width() || pictures.height() < height) return {};
    const QImage picture = pictures.copy(k * width, 0, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (qAlpha(picture.pixel(x, y)) != 0) return QIcon(QPixmap::fromImage(picture));
    return {};
}

}  // namespace

QIcon PageIcon(int pageIndex) { return Cut("PageIcons.png", pageIndex, kPageIconSize, kPageIconSize); }

QIcon LanguageFlag(int languageId) { return Cut("Flags.png", languageId - 1, kFlagWidth, kFlagHeight); }
