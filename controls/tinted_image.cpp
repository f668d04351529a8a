#include "controls/tinted_image.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

#include "ui/paint_manager.h"
#include "ui/render.h"

namespace {
// The image drawn alone at a size: its alpha is the shape the colour takes, kept within the box of
// its visible pixels. Every key of a page has the same few shapes, and a light tick repaints them
// all, so the shapes are kept.
struct TShape {
    QRect box;                   // the visible pixels, relative to the drawn rectangle
    std::vector<uint8_t> alpha;  // their alpha, row by row
};
using ShapeKey = std::tuple<std::wstring, std::wstring, int, int, int>;  // skin, image, cx, cy, dpi
using ShapeView = std::tuple<std::wstring_view, std::wstring_view, int, int, int>;
struct ShapeLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return ShapeView(a) < ShapeView(b);
    }
};
constexpr size_t kMaxShapes = 64;

// x / 255 rounded down, for x up to 255 * 255.
constexpr unsigned Div255(unsigned x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// Each channel of a premultiplied pixel times alpha / 255, two channels per multiplication.
constexpr QRgb ScaledPixel(QRgb pixel, unsigned alpha) {
    const auto half = [alpha](QRgb channels) {
        const QRgb t = channels * alpha + 0x00800080;
        return ((t + ((t >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    };
    return half(pixel & 0x00FF00FF) | half(pixel >> 8 & 0x00FF00FF) << 8;
}

TShape MakeShape(CRenderUI& render, const UiRect& rc, std::wstring_view image) {
    QImage drawn(rc.Width(), rc.Height(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.translate(-rc.left, -rc.top);
        CRenderUI layer(painter, render.Manager());
        if (!layer.DrawImage(rc, image)) {
            layer.FillRect(rc, 0xFF000000);
        }
    }
    QRect box;
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        for (int x = 0; x < drawn.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    TShape shape{box, {}};
    shape.alpha.reserve(static_cast<size_t>(box.width()) * static_cast<size_t>(box.height()));
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        for (int x = box.left(); x <= box.right(); ++x) {
            shape.alpha.push_back(static_cast<uint8_t>(qAlpha(line[x])));
        }
    }
    return shape;
}

const TShape& Shape(CRenderUI& render, const UiRect& rc, std::wstring_view image) {
    static std::map<ShapeKey, TShape, ShapeLess> shapes;
    const int dpi = render.Manager().GetDPI();
    const ShapeView key{CPaintManagerUI::GetResourcePath(), image, rc.Width(), rc.Height(), dpi};
    if (auto it = shapes.find(key); it != shapes.end()) {
        return it->second;
    }
    if (shapes.size() >= kMaxShapes) {
        shapes.clear();
    }
    return shapes
        .emplace(ShapeKey{CPaintManagerUI::GetResourcePath(), std::wstring(image), rc.Width(), rc.Height(), dpi},
                 MakeShape(render, rc, image))
        .first->second;
}
}  // namespace

void DrawTintedImage(CRenderUI& render, const UiRect& rc, std::wstring_view image, UiColor color, int fade) {
    if (rc.IsEmpty()) {
        return;
    }
    const TShape& shape = Shape(render, rc, image);
    if (shape.box.isEmpty()) {
        return;
    }
    // Each pixel takes the colour, already faded and premultiplied, scaled by the shape's alpha: one
    // pass over the shape's pixels into an image kept between calls, no painter.
    const unsigned level = static_cast<unsigned>(std::clamp(fade, 0, 255));
    const QRgb full = Div255(255 * level) << 24 | Div255((color >> 16 & 0xFF) * level) << 16 |
                      Div255((color >> 8 & 0xFF) * level) << 8 | Div255((color & 0xFF) * level);
    static QImage tinted;
    if (tinted.size() != shape.box.size()) {
        tinted = QImage(shape.box.size(), QImage::Format_ARGB32_Premultiplied);
    }
    auto* out = reinterpret_cast<QRgb*>(tinted.bits());  // 32-bit rows have no padding
    for (size_t i = 0; i < shape.alpha.size(); ++i) {
        const unsigned alpha = shape.alpha[i];
        out[i] = alpha == 255 ? full : alpha == 0 ? 0 : ScaledPixel(full, alpha);
    }
    render.Painter().drawImage(QPoint(rc.left + shape.box.left(), rc.top + shape.box.top()), tinted);
}
