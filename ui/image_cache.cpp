#include "ui/image_cache.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>

#include "platform/debug.h"
#include "ui/paint_manager.h"
#include "ui/qt_text.h"

namespace {
// Failed loads are remembered too, so a missing file costs one disk look-up, not one per paint.
// By file name and scale; looked up by a view of the name, so that a look-up allocates nothing.
struct NameLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return std::pair<std::wstring_view, int>(a.first, a.second) <
               std::pair<std::wstring_view, int>(b.first, b.second);
    }
};
std::map<std::pair<std::wstring, int>, std::optional<SkinImage>, NameLess> g_cache;
using ScaledKey = std::tuple<qint64, int, int, int, int, int, int>;  // image, src rect, size
std::map<ScaledKey, QImage> g_scaled;
constexpr size_t kMaxScaled = 64;  // emptied when it grows past this

// Images without a transparent pixel are kept without alpha: Qt copies those instead of blending them.
QImage Drawable(const QImage& image) {
    QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x) {
            if (qAlpha(line[x]) != 255) {
                return premultiplied;
            }
        }
    }
    return premultiplied.convertToFormat(QImage::Format_RGB32);
}

// An SVG names its own size: rendering it must stay within the memory a bitmap file may take.
bool WithinAllocationLimit(const QSizeF& size) {
    const double limitBytes = QImageReader::allocationLimit() * 1024.0 * 1024.0;
    return limitBytes <= 0 || size.width() * size.height() * 4.0 <= limitBytes;
}

std::optional<SkinImage> Load(const std::wstring& path, int dpi) {
    const QString file = ToQString(path);
    if (file.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer svg(file);
        if (!svg.isValid()) {
            return std::nullopt;
        }
        const double ratio = dpi / 96.0;
        const QSizeF exact = QSizeF(svg.defaultSize()) * ratio;
        if (!WithinAllocationLimit(exact) || exact.toSize().isEmpty()) {
            return std::nullopt;
        }
        QImage image(exact.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        return SkinImage{Drawable(image), ratio};
    }
    QImage image(file);
    if (image.isNull()) {
        return std::nullopt;
    }
    return SkinImage{Drawable(image), 1.0};
}
}  // namespace

const SkinImage* FindSkinImage(const std::wstring& file, int dpi) {
    // Kept by the name as given: the skin folder changes only together with the cache.
    const bool svg = file.size() > 4 && (file.ends_with(L".svg") || file.ends_with(L".SVG"));
    const int scale = svg ? dpi : 96;
    auto it = g_cache.find(std::pair<std::wstring_view, int>(file, scale));
    if (it == g_cache.end()) {
        const std::wstring path = CPaintManagerUI::ResolvePath(file);
        it = g_cache.emplace(std::make_pair(file, scale), Load(path, scale)).first;
        if (!it->second) {
            DebugLine(L"ui: cannot read image " + path);
        }
    }
    return it->second ? &*it->second : nullptr;
}

const QImage& ScaledSkinImage(const SkinImage& skin, const QRect& src, const QSize& size) {
    const ScaledKey key{skin.image.cacheKey(), src.x(), src.y(), src.width(), src.height(), size.width(),
                        size.height()};
    if (auto it = g_scaled.find(key); it != g_scaled.end()) {
        return it->second;
    }
    if (g_scaled.size() >= kMaxScaled) {
        g_scaled.clear();
    }
    QImage scaled = skin.image.copy(src).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return g_scaled.emplace(key, std::move(scaled)).first->second;
}

void ClearImageCache() {
    g_cache.clear();
    g_scaled.clear();
}
