// A sample layout drawn offscreen into a PNG: the right size, and the skin's images really drawn.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <fstream>
#include <set>

#include "platform/debug.h"
#include "platform/text.h"
#include "test_window.h"
#include "tests/support/temp_dir.h"
#include "ui/image_cache.h"
#include "ui/paint_manager.h"
#include "ui/render.h"

namespace {
constexpr QRgb kPaper = 0xFFFFFFFF;

// Draws with a window's renderer onto a white page and gives the page.
template <class Draw>
QImage Drawn(QSize size, Draw draw) {
    CPaintManagerUI manager;
    QImage page(size, QImage::Format_ARGB32_Premultiplied);
    page.fill(kPaper);
    QPainter painter(&page);
    CRenderUI render(painter, manager);
    draw(render);
    painter.end();
    return page;
}

// The columns that hold something other than the page.
int InkedColumns(const QImage& page) {
    int columns = 0;
    for (int x = 0; x < page.width(); ++x) {
        for (int y = 0; y < page.height(); ++y) {
            if (page.pixel(x, y) != kPaper) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

QRgb At(const QImage& image, const UiRect& rc, int dx, int dy) {
    return image.pixel(rc.left + dx, rc.top + dy);
}

TEST(Render, ASampleLayoutRendersToANonBlankPngOfTheWindowSize) {
    CTestWindow window(L"sample.xml");
    OpenTestWindow(window);
    const std::wstring png = Utf8ToWide(PX300_BINARY_DIR) + L"/ui_sample.png";
    ASSERT_TRUE(window.SaveSnapshot(png));

    QImage image(QString::fromStdWString(png));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 320);
    EXPECT_EQ(image.height(), 200);
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            colours.insert(image.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 20u);

    const auto pos = [&](const wchar_t* name) { return window.FindControl(name)->GetPos(); };
    EXPECT_EQ(image.pixel(2, 2), qRgb(0x20, 0x24, 0x28));                  // background colour
    EXPECT_EQ(At(image, pos(L"framed"), 1, 10), qRgb(40, 90, 160));        // 9-slice corner kept
    EXPECT_EQ(At(image, pos(L"framed"), 10, 10), qRgb(200, 220, 250));     // stretched middle
    EXPECT_EQ(At(image, pos(L"stated"), 16, 16), qRgb(30, 120, 220));      // source part of an image
    EXPECT_EQ(At(image, pos(L"svg"), 16, 16), qRgb(0x80, 0xC0, 0xFF));     // SVG
    EXPECT_EQ(At(image, pos(L"opt"), 2, 2), qRgb(0x2E, 0x7D, 0x32));       // selected option colour
    EXPECT_EQ(At(image, pos(L"progress"), 2, 5), qRgb(0x4F, 0xC3, 0xF7));  // filled part
    EXPECT_EQ(At(image, pos(L"progress"), pos(L"progress").Width() - 2, 5), qRgb(0x40, 0x48, 0x50));
}

TEST(Render, AMissingImageDrawsNothingAndSaysSoOnce) {
    CTestWindow window(L"sample.xml");
    OpenTestWindow(window);
    CDebugCapture capture;
    window.FindControl(L"root")->SetBkImage(L"images/nothing_here.png");
    QImage first = window.GetHostWidget()->grab().toImage();
    QImage second = window.GetHostWidget()->grab().toImage();
    EXPECT_EQ(first.pixel(2, 2), qRgb(0x20, 0x24, 0x28));
    EXPECT_EQ(capture.Count(L"nothing_here.png"), 1u);
}

TEST(Render, AnSvgNamingAHugeSizeIsRefusedInsteadOfFillingTheMemory) {
    TestApplication();
    TempDir dir;
    const auto write = [&](const char* name, const char* size) {
        std::ofstream(dir.Path() / name) << "<svg xmlns='http://www.w3.org/2000/svg' " << size
                                         << "><rect width='10' height='10' fill='red'/></svg>";
        return (dir.Path() / name).wstring();
    };
    const std::wstring huge = write("huge.svg", "width='200000' height='200000'");
    const std::wstring small = write("small.svg", "width='20' height='10'");
    EXPECT_EQ(FindSkinImage(huge, 96), nullptr);
    const SkinImage* image = FindSkinImage(small, 144);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->image.size(), QSize(30, 15));
}

// Stretched images are kept scaled, opaque ones without alpha: a skin change must still show the new
// skin's picture, and a half-transparent picture must still blend.
TEST(Render, StretchedAndOpaqueImagesFollowASkinChangeAndTransparentOnesStillBlend) {
    TestApplication();
    TempDir first;
    TempDir second;
    const auto write = [](const TempDir& dir, QColor colour) {
        QImage image(2, 2, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdWString((dir.Path() / "pic.png").wstring())));
    };
    write(first, QColor(200, 0, 0));
    write(second, QColor(0, 0, 200, 128));
    const auto stretched = [](CRenderUI& render) { render.DrawImage({0, 0, 20, 20}, L"pic.png"); };

    CPaintManagerUI::SetResourcePath(first.Path().wstring());
    EXPECT_EQ(Drawn({20, 20}, stretched).pixel(10, 10), qRgb(200, 0, 0));
    CPaintManagerUI::SetResourcePath(second.Path().wstring());
    const QRgb blended = Drawn({20, 20}, stretched).pixel(10, 10);
    EXPECT_NEAR(qRed(blended), 127, 2);
    EXPECT_NEAR(qBlue(blended), 227, 2);
    CPaintManagerUI::SetResourcePath(TestDataDir());
}

// Laid-out lines are kept by font, scale and width: a new font table and a wider box must show.
TEST(Render, TextFollowsAChangeOfItsFontAndTheWidthItIsCutTo) {
    TestApplication();
    constexpr int kFont = 77;
    const auto line = [](UiRect box, unsigned style) {
        return [box, style](CRenderUI& render) {
            render.DrawText(box, L"WWWWWWWWWW", 0xFF000000, kFont, style | kTextVCenter);
        };
    };
    CPaintManagerUI::AddFont(kFont, {L"", 10});
    const int small = InkedColumns(Drawn({400, 60}, line({0, 0, 400, 60}, 0)));
    CPaintManagerUI::AddFont(kFont, {L"", 20});
    const int large = InkedColumns(Drawn({400, 60}, line({0, 0, 400, 60}, 0)));
    EXPECT_GT(small, 20);
    EXPECT_GT(large, small * 3 / 2);

    // The same font under another id, cut first: the wide box must not get the cut line.
    CPaintManagerUI::AddFont(kFont + 1, {L"", 20});
    const auto cutLine = [](UiRect box) {
        return [box](CRenderUI& render) {
            render.DrawText(box, L"WWWWWWWWWW", 0xFF000000, kFont + 1, kTextEndEllipsis | kTextVCenter);
        };
    };
    const int cut = InkedColumns(Drawn({400, 60}, cutLine({0, 0, 60, 60})));
    const int whole = InkedColumns(Drawn({400, 60}, cutLine({0, 0, 400, 60})));
    EXPECT_LE(cut, 60);
    EXPECT_EQ(whole, large);

    // A line far too long to keep as a picture is still drawn, within its box.
    const std::wstring endless(200000, L'W');
    const QImage page = Drawn({400, 60}, [&](CRenderUI& render) {
        render.DrawText({100, 0, 300, 60}, endless, 0xFF000000, kFont, kTextVCenter);
    });
    EXPECT_GT(InkedColumns(page), 150);
    EXPECT_EQ(InkedColumns(page.copy(0, 0, 100, 60)), 0);
    EXPECT_EQ(InkedColumns(page.copy(300, 0, 100, 60)), 0);
    CPaintManagerUI::RemoveAllFonts();
}

// A control's colour is left out under an opaque image that covers it, and only then.
TEST(Render, ABackgroundColourShowsThroughATransparentImageAndUnderADisabledOne) {
    TestApplication();
    TempDir skin;
    QImage half(2, 2, QImage::Format_ARGB32);
    half.fill(QColor(0, 0, 200, 128));
    ASSERT_TRUE(half.save(QString::fromStdWString((skin.Path() / "half.png").wstring())));
    QImage opaque(2, 2, QImage::Format_ARGB32);
    opaque.fill(QColor(200, 0, 0));
    ASSERT_TRUE(opaque.save(QString::fromStdWString((skin.Path() / "opaque.png").wstring())));
    CPaintManagerUI::SetResourcePath(skin.Path().wstring());
    struct Case {
        const wchar_t* image;
        bool enabled;
        QRgb expected;
    } const cases[] = {
        {L"opaque.png", true, qRgb(200, 0, 0)},
        {L"half.png", true, qRgb(0, 127, 100)},  // green under half blue
        {L"file='opaque.png' dest='0,0,10,10'", true, qRgb(0, 255, 0)},
        {L"opaque.png", false, qRgb(172, 153, 92)},  // both faded over the page
    };
    for (const Case& c : cases) {
        CPaintManagerUI manager;
        auto* control = new CControlUI;
        control->SetBkColor(0xFF00FF00);
        control->SetBkImage(c.image);
        control->SetEnabled(c.enabled);
        manager.AttachRoot(control);
        manager.OnResize({20, 20});
        QImage page(20, 20, QImage::Format_ARGB32_Premultiplied);
        page.fill(kPaper);
        {
            QPainter painter(&page);
            CRenderUI render(painter, manager);
            manager.Paint(render, {0, 0, 20, 20});
        }
        const QRgb at = page.pixel(15, 15);
        EXPECT_NEAR(qRed(at), qRed(c.expected), 2) << c.image;
        EXPECT_NEAR(qGreen(at), qGreen(c.expected), 2) << c.image;
        EXPECT_NEAR(qBlue(at), qBlue(c.expected), 2) << c.image;
    }
    CPaintManagerUI::SetResourcePath(TestDataDir());
}
}  // namespace
