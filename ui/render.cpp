/*
 * Implements CRenderUI on a QPainter, saving and restoring painter state around any pen, clip or
 * opacity a call changes. Image strings are parsed and resolved to a skin image for the manager's
 * DPI. They are then drawn stretched, tiled or nine-sliced, with source lengths scaled by the
 * image's ratio and destination lengths by the manager. Single-line text comes from cached
 * pictures of laid-out lines, while wrapped or oversized text is laid out by QPainter as it is
 * drawn.
 */
#include "ui/render.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/image.h"
#include "ui/image_cache.h"
#include "ui/paint_manager.h"
#include "ui/qt_text.h"
#include "ui/text_lines.h"

namespace {
QRect ToQRect(const UiRect& rc) {
    // UiRect edges are exclusive and QRect is built from width and height, so {0,0,10,10} becomes
    // a 10x10 QRect.
    return QRect(rc.left, rc.top, rc.Width(), rc.Height());
}

QColor ToQColor(UiColor c) {
    return QColor::fromRgba(c);
}

int HorizontalAlignment(unsigned style) {
    return (style & kTextCenter) ? Qt::AlignHCenter : (style & kTextRight) ? Qt::AlignRight : Qt::AlignLeft;
}

int VerticalAlignment(unsigned style) {
    return (style & kTextVCenter) ? Qt::AlignVCenter : (style & kTextBottom) ? Qt::AlignBottom : Qt::AlignTop;
}

// A length of an image string's source part in the pixels of the image (an SVG drawn at a scale).
int ToImagePixels(int v, double ratio) {
    // Rounds half up for non-negative lengths: 7 at ratio 1.5 gives 10.5 + 0.5, so 11.
    return static_cast<int>(v * ratio + 0.5);
}

// The part of the skin image an image string draws, in the image's pixels.
QRect SourceRect(const TDrawInfoUI& info, const SkinImage& skin) {
    if (!info.hasSource) {
        return skin.image.rect();
    }
    const auto scaled = [ratio = skin.ratio](int v) { return ToImagePixels(v, ratio); };
    // The source's right and bottom are exclusive, hence the - 1 for QRect's inclusive corner. The
    // result is clipped to the image so a source reaching past it reads nothing outside.
    return QRect(QPoint(scaled(info.source.left), scaled(info.source.top)),
                 QPoint(scaled(info.source.right) - 1, scaled(info.source.bottom) - 1))
        .intersected(skin.image.rect());
}

// Draws src of the image into dst, tiled in the requested directions.
void DrawPiece(QPainter& p, const QImage& image, const QRect& dst, const QRect& src, bool xtiled,
               bool ytiled) {
    if (dst.isEmpty() || src.isEmpty()) {
        return;
    }
    if (!xtiled && !ytiled) {
        p.drawImage(dst, image, src);
        return;
    }
    // A non-tiled axis steps by the whole destination, so its loop runs once and that axis
    // stretches. On a tiled axis, a 50-pixel dst with a 16-pixel src draws at 0, 16, 32 and 48,
    // and the clip cuts the last tile at 50.
    const int stepX = xtiled ? src.width() : dst.width();
    const int stepY = ytiled ? src.height() : dst.height();
    p.save();
    p.setClipRect(dst, Qt::IntersectClip);
    for (int y = dst.top(); y <= dst.bottom(); y += stepY) {
        for (int x = dst.left(); x <= dst.right(); x += stepX) {
            p.drawImage(QRect(x, y, stepX, stepY), image, src);
        }
    }
    p.restore();
}

// Nine pieces: the corners keep their size, the edges stretch along one axis, the middle along both.
void DrawNineSlice(QPainter& p, const QImage& image, const QRect& dst, const QRect& src,
                   const QMargins& srcCorner, const QMargins& dstCorner, bool hole) {
    // Four exclusive edges per axis split src and dst into three bands: a 30-wide src with
    // 10-pixel corners gives sx 0, 10, 20, 30.
    const int sx[4] = {src.left(), src.left() + srcCorner.left(), src.right() + 1 - srcCorner.right(),
                       src.right() + 1};
    const int sy[4] = {src.top(), src.top() + srcCorner.top(), src.bottom() + 1 - srcCorner.bottom(),
                       src.bottom() + 1};
    const int dx[4] = {dst.left(), dst.left() + dstCorner.left(), dst.right() + 1 - dstCorner.right(),
                       dst.right() + 1};
    const int dy[4] = {dst.top(), dst.top() + dstCorner.top(), dst.bottom() + 1 - dstCorner.bottom(),
                       dst.bottom() + 1};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (hole && row == 1 && col == 1) {
                continue;
            }
            const QRect s(QPoint(sx[col], sy[row]), QPoint(sx[col + 1] - 1, sy[row + 1] - 1));
            const QRect d(QPoint(dx[col], dy[row]), QPoint(dx[col + 1] - 1, dy[row + 1] - 1));
            // Each piece is stretched. Pieces left empty by corners larger than the rectangle are
            // dropped inside DrawPiece.
            DrawPiece(p, image, d, s, false, false);
        }
    }
}
}  // namespace

void CRenderUI::FillRect(const UiRect& rc, UiColor color) {
    m_painter.fillRect(ToQRect(rc), ToQColor(color));
}

void CRenderUI::DrawBorder(const UiRect& rc, int size, UiColor color, int round) {
    if (size <= 0 || rc.IsEmpty()) {
        return;
    }
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, round > 0);
    QPen pen(ToQColor(color));
    pen.setWidth(size);
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so the rectangle is inset by half the width to keep the
    // stroke inside rc: a width of 2 insets each side by 1.
    const QRectF r = QRectF(ToQRect(rc)).adjusted(size / 2.0, size / 2.0, -size / 2.0, -size / 2.0);
    if (round > 0) {
        m_painter.drawRoundedRect(r, round, round);
    } else {
        m_painter.drawRect(r);
    }
    m_painter.restore();
}

void CRenderUI::FillEllipse(const UiRect& rc, UiColor color) {
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(ToQColor(color));
    m_painter.drawEllipse(ToQRect(rc));
    m_painter.restore();
}

void CRenderUI::FillPie(const UiRect& rc, double startDeg, double spanDeg, UiColor color) {
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(ToQColor(color));
    // QPainter takes angles in sixteenths of a degree and the product is truncated, so 10.01
    // degrees becomes 160.
    m_painter.drawPie(ToQRect(rc), static_cast<int>(startDeg * 16), static_cast<int>(spanDeg * 16));
    m_painter.restore();
}

bool CRenderUI::DrawImage(const UiRect& rc, std::wstring_view imageString) {
    TDrawInfoUI info;
    if (rc.IsEmpty() || !ParseImageString(imageString, info)) {
        return false;
    }
    const SkinImage* skin = FindSkinImage(info.file, m_manager.GetDPI());
    if (skin == nullptr) {
        return false;
    }
    const auto sourceScaled = [ratio = skin->ratio](int v) { return ToImagePixels(v, ratio); };
    const QRect src = SourceRect(info, *skin);
    QRect dst = ToQRect(rc);
    if (info.hasDest) {
        const UiRect& d = info.dest;
        // Destination offsets are relative to rc, scaled by the manager and clipped to rc; the - 1
        // turns exclusive edges into QRect's inclusive corner.
        dst = QRect(QPoint(rc.left + m_manager.Scale(d.left), rc.top + m_manager.Scale(d.top)),
                    QPoint(rc.left + m_manager.Scale(d.right) - 1, rc.top + m_manager.Scale(d.bottom) - 1))
                  .intersected(ToQRect(rc));
    }
    if (src.isEmpty() || dst.isEmpty()) {
        return false;
    }
    // fade multiplies the painter's current opacity rather than replacing it, so it stacks inside
    // a Fade scope; the old value is put back after drawing.
    const double opacity = m_painter.opacity();
    if (info.fade != 255) {
        m_painter.setOpacity(opacity * info.fade / 255.0);
    }
    const UiRect& c = info.corner;
    if (c.left > 0 || c.top > 0 || c.right > 0 || c.bottom > 0) {
        // Corners are scaled by the image's ratio for the source and by the manager for the
        // destination, so they keep their size on screen.
        const QMargins srcCorner(sourceScaled(c.left), sourceScaled(c.top), sourceScaled(c.right),
                                 sourceScaled(c.bottom));
        const QMargins dstCorner(m_manager.Scale(c.left), m_manager.Scale(c.top), m_manager.Scale(c.right),
                                 m_manager.Scale(c.bottom));
        DrawNineSlice(m_painter, skin->image, dst, src, srcCorner, dstCorner, info.hole);
    } else if (!info.xtiled && !info.ytiled && src.size() != dst.size()) {
        // A plain stretch goes through ScaledSkinImage with the source part and target size; equal
        // sizes or tiling draw straight from the skin image.
        m_painter.drawImage(dst.topLeft(), ScaledSkinImage(*skin, src, dst.size()));
    } else {
        DrawPiece(m_painter, skin->image, dst, src, info.xtiled, info.ytiled);
    }
    if (info.fade != 255) {
        m_painter.setOpacity(opacity);
    }
    return true;
}

bool CRenderUI::ImageCovers(const UiRect& rc, std::wstring_view imageString) {
    TDrawInfoUI info;
    // Each of these cases can leave pixels of rc unpainted or translucent: a painter opacity below
    // one, a destination part, a fade, or a nine-slice hole.
    if (rc.IsEmpty() || m_painter.opacity() < 1.0 || !ParseImageString(imageString, info) || info.hasDest ||
        info.fade != 255 || info.hole) {
        return false;
    }
    const SkinImage* skin = FindSkinImage(info.file, m_manager.GetDPI());
    // Any image with an alpha channel counts as not covering, whether or not its pixels are
    // opaque.
    if (skin == nullptr || skin->image.hasAlphaChannel()) {
        return false;
    }
    // Without a destination the image, stretched, tiled or sliced, fills the rectangle when any of
    // its source part lies within the image.
    return !SourceRect(info, *skin).isEmpty();
}

void CRenderUI::DrawText(const UiRect& rc, std::wstring_view text, UiColor color, int font, unsigned style) {
    if (rc.IsEmpty() || text.empty()) {
        return;
    }
    const QRect box = ToQRect(rc);
    const int elideWidth = (style & kTextEndEllipsis) ? rc.Width() : -1;
    // Word-broken text skips the line cache, and LaidOutLine also returns null for a line too
    // large to keep.
    const TextLine* line =
        (style & kTextWordBreak) ? nullptr : LaidOutLine(font, m_manager, text, elideWidth, color);
    if (line == nullptr) {
        // Wrapped text, or a line too long to keep as a picture, is laid out as it is drawn.
        const QFont& qfont = SharedQFont(font, m_manager);
        const QString shown = ShownLine(qfont, text, (style & kTextWordBreak) ? -1 : elideWidth);
        const int wrap = (style & kTextWordBreak) ? Qt::TextWordWrap : Qt::TextSingleLine;
        m_painter.save();
        m_painter.setFont(qfont);
        m_painter.setPen(ToQColor(color));
        m_painter.drawText(box, wrap | HorizontalAlignment(style) | VerticalAlignment(style), shown);
        m_painter.restore();
        return;
    }
    const QSizeF& size = line->size;
    const int horizontal = HorizontalAlignment(style);
    const int vertical = VerticalAlignment(style);
    // The picture is placed by the text's laid-out size: 40-pixel text centred in a 100-pixel box
    // starts at left + 30.
    const qreal x = horizontal == Qt::AlignHCenter ? box.left() + (box.width() - size.width()) / 2
                    : horizontal == Qt::AlignRight ? box.left() + box.width() - size.width()
                                                   : box.left();
    const qreal y = vertical == Qt::AlignVCenter  ? box.top() + (box.height() - size.height()) / 2
                    : vertical == Qt::AlignBottom ? box.top() + box.height() - size.height()
                                                  : box.top();
    // The picture holds the text kMargin in from its corner, so it is drawn that much up and to
    // the left.
    const QPoint at(qRound(x) - TextLine::kMargin, qRound(y) - TextLine::kMargin);
    // As a text drawn into a box, cut at its edges.
    if (size.width() > box.width() || size.height() > box.height()) {
        m_painter.save();
        m_painter.setClipRect(box, Qt::IntersectClip);
        m_painter.drawImage(at, line->image);
        m_painter.restore();
    } else {
        m_painter.drawImage(at, line->image);
    }
}

// The clip is intersected with the current one, so nested Clip scopes only narrow it; the
// destructor's restore brings back the previous clip.
CRenderUI::Clip::Clip(CRenderUI& render, const UiRect& rc) : m_painter(render.m_painter) {
    m_painter.save();
    m_painter.setClipRect(ToQRect(rc), Qt::IntersectClip);
}

CRenderUI::Clip::~Clip() {
    m_painter.restore();
}

CRenderUI::Fade::Fade(CRenderUI& render) : m_painter(render.m_painter) {
    constexpr double kDisabledOpacity = 0.4;
    m_painter.save();
    m_painter.setOpacity(kDisabledOpacity);  // not multiplied: a disabled part of a disabled part looks the same
}

CRenderUI::Fade::~Fade() {
    m_painter.restore();
}
