#pragma once
// Single-line texts laid out and drawn once per font, scale and colour (inside ui/ only). Laying a
// text out and drawing its glyphs one by one costs far more than copying a finished picture of it,
// and pages repaint the same labels at every light frame. UI thread only.
#include <QFont>
#include <QImage>
#include <QString>
#include <string_view>

#include "ui/types.h"

class CPaintManagerUI;

struct TextLine {
    static constexpr int kMargin = 2;  // transparent pixels around the text, for glyphs that reach out
    QImage image;                      // the text at (kMargin, kMargin)
    QSizeF size;                       // the laid-out text's size, without the margin
};

// The Qt font of a font-table id at the window's scale, kept until the font table changes.
const QFont& SharedQFont(int fontId, const CPaintManagerUI& manager);

// text as shown in that font: cut with an ellipsis to elideWidth pixels when elideWidth >= 0.
QString ShownLine(const QFont& font, std::wstring_view text, int elideWidth);

// text in that font and colour, cut with an ellipsis to elideWidth pixels when elideWidth >= 0. The
// pointer stays valid until the next call; null for a line too large to keep as a picture.
const TextLine* LaidOutLine(int fontId, const CPaintManagerUI& manager, std::wstring_view text, int elideWidth,
                            UiColor color);
