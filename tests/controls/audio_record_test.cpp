#include <gtest/gtest.h>

#include "controls/audio_record.h"
#include "controls_window.h"

TEST(AudioRecord, ValuesStartAsARampOverTheFirst256) {
    const CAudioRecordUI record;
    EXPECT_EQ(record.Values()[0], 0);
    EXPECT_EQ(record.Values()[255], 255);
    EXPECT_EQ(record.Values()[256], 0);
    EXPECT_EQ(record.Values()[499], 0);
    EXPECT_EQ(record.GetClass(), L"AudioRecord");
}

TEST(AudioRecord, LinesRiseByValueTimesHeightOver8192AndStayInside) {
    struct Case {
        int32_t value;
        int height;
        int top;
    };
    const Case cases[] = {{0, 100, 100},     {255, 100, 97},       {4096, 100, 50}, {8192, 100, 0},
                          {20000, 100, 0},   {-500, 100, 100},     {INT32_MAX, 64, 0}, {100, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(AudioRecordLineTop(c.value, c.height), c.top) << c.value << " in " << c.height;
    }
}

TEST(AudioRecord, PaintsBlackLinesEveryTwoPixelsOnWhite) {
    CTestWindow window(ControlsData(L"audio_record.xml"));
    OpenControlsWindow(window);
    CControlUI* record = window.FindControl(L"record");
    ASSERT_NE(record, nullptr);
    const UiRect r = record->GetPos();
    const QImage shot = CTestMouse(window).Grab();
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(0xFF, 0xFF, 0xFF);
    // Values from 128 on rise one pixel in 64: their line is the bottom row.
    EXPECT_EQ(shot.pixel(r.left + 2 * 200, r.bottom - 1), black);
    EXPECT_EQ(shot.pixel(r.left + 2 * 200 + 1, r.bottom - 1), white) << "between two lines";
    EXPECT_EQ(shot.pixel(r.left + 2 * 200, r.bottom - 2), white) << "above the line";
    EXPECT_EQ(shot.pixel(r.left + 2 * 10, r.bottom - 1), white) << "a value too small to rise";
    EXPECT_EQ(shot.pixel(r.left + 2 * 300, r.bottom - 1), white) << "values past 255 are 0";
    EXPECT_EQ(shot.pixel(r.left + r.Width() / 2, r.top), white);
}
