#include "ui/text_lines.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStaticText>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "ui/paint_manager.h"
#include "ui/qt_font.h"
#include "ui/qt_text.h"

namespace {
constexpr size_t kMaxEntries = 4096;         // the caches are emptied when they grow past this
constexpr qsizetype kMaxBytes = 16 << 20;  // or when the pictures of the lines take more than this
constexpr double kMaxLineBytes = 1 << 20;  // a longer line is drawn as it stands, not kept

// The entries of one font table: a change of the table (skin, language) starts them afresh, as does
// growing past the bounds.
template <class Value>
std::unordered_map<std::wstring, Value>& Entries(uint64_t& generation, bool tooLarge = false) {
    static std::unordered_map<std::wstring, Value> entries;
    if (generation != CPaintManagerUI::FontGeneration() || entries.size() >= kMaxEntries || tooLarge) {
        entries.clear();
        generation = CPaintManagerUI::FontGeneration();
    }
    return entries;
}

// The look-up key: font id, scale, elide width and colour ahead of the text, in a buffer kept
// between calls so that a look-up allocates nothing.
const std::wstring& KeyOf(int fontId, const CPaintManagerUI& manager, std::wstring_view text, int elideWidth,
                          UiColor color) {
    static std::wstring key;
    key.assign({static_cast<wchar_t>(fontId), static_cast<wchar_t>(manager.GetDPI()),
                static_cast<wchar_t>(elideWidth), static_cast<wchar_t>(color)});
    key.append(text);
    return key;
}

std::optional<TextLine> MakeLine(const QFont& font, const QString& text, UiColor color) {
    QStaticText line(text);
    line.setTextFormat(Qt::PlainText);
    line.prepare(QTransform(), font);
    const QSizeF size = line.size();
    if ((size.width() + 2 * TextLine::kMargin) * (size.height() + 2 * TextLine::kMargin) * 4 > kMaxLineBytes) {
        return std::nullopt;
    }
    QImage image(static_cast<int>(std::ceil(size.width())) + 2 * TextLine::kMargin,
                 static_cast<int>(std::ceil(size.height())) + 2 * TextLine::kMargin,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(color));
    painter.drawStaticText(QPointF(TextLine::kMargin, TextLine::kMargin), line);
    painter.end();
    return TextLine{std::move(image), size};
}
}  // namespace

const QFont& SharedQFont(int fontId, const CPaintManagerUI& manager) {
    static uint64_t generation = 0;
    auto& fonts = Entries<QFont>(generation);
    const std::wstring& key = KeyOf(fontId, manager, {}, -1, 0);
    if (auto it = fonts.find(key); it != fonts.end()) {
        return it->second;
    }
    return fonts.emplace(key, MakeQFont(fontId, manager)).first->second;
}

QString ShownLine(const QFont& font, std::wstring_view text, int elideWidth) {
    const QString whole = ToQString(text);
    return elideWidth >= 0 ? QFontMetrics(font).elidedText(whole, Qt::ElideRight, elideWidth) : whole;
}

const TextLine* LaidOutLine(int fontId, const CPaintManagerUI& manager, std::wstring_view text, int elideWidth,
                            UiColor color) {
    static uint64_t generation = 0;
    static qsizetype bytes = 0;
    auto& lines = Entries<TextLine>(generation, bytes > kMaxBytes);
    if (lines.empty()) {
        bytes = 0;
    }
    if (auto it = lines.find(KeyOf(fontId, manager, text, elideWidth, color)); it != lines.end()) {
        return &it->second;
    }
    const QFont& font = SharedQFont(fontId, manager);
    std::optional<TextLine> line = MakeLine(font, ShownLine(font, text, elideWidth), color);
    if (!line) {
        return nullptr;
    }
    bytes += line->image.sizeInBytes();
    return &lines.emplace(KeyOf(fontId, manager, text, elideWidth, color), std::move(*line)).first->second;
}
