/*
 * Paints progress as a ring. A disc in the background colour is drawn first, then a pie slice in
 * the foreground colour whose sweep follows the value, then an inner disc in the inner colour. The
 * inner disc leaves a band of the scaled ring width showing the slice. Background painting is off,
 * so nothing outside the disc is filled.
 */
#include "controls/circle_progress.h"

#include "ui/attributes.h"
#include "ui/render.h"

double RingSweepDegrees(int value, int min, int max) {
    // Done in double so max − min cannot overflow; value 25 in 0..100 gives 90. A span of 0 or
    // less gives 0 instead of dividing. Values outside min..max are not clamped, so 150 gives 540.
    const double span = static_cast<double>(max) - min;
    return span > 0 ? (static_cast<double>(value) - min) / span * 360.0 : 0.0;
}

std::wstring CCircleProgressUI::GetClass() const {
    return L"CircleProgress";
}

void CCircleProgressUI::SetInnerColor(UiColor color) {
    m_innerColor = color;
    // Invalidate makes the new colour show on the next paint.
    Invalidate();
}

void CCircleProgressUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
    UiColor color = 0;
    // An "innercolor" whose text does not parse goes to CProgressUI::SetAttribute like any other
    // attribute.
    if (name == L"innercolor" && ParseColor(value, color)) {
        SetInnerColor(color);
    } else {
        CProgressUI::SetAttribute(name, value);
    }
}

void CCircleProgressUI::PaintBkColor(CRenderUI&) {
    // The disc in PaintStatusImage is the background.
}

void CCircleProgressUI::PaintStatusImage(CRenderUI& render) {
    render.FillEllipse(m_pos, GetBkColor());
    // Six o'clock, clockwise on the screen: the render's angles run counter-clockwise.
    render.FillPie(m_pos, -90.0, -RingSweepDegrees(GetValue(), GetMinValue(), GetMaxValue()), GetForeColor());
    const int ring = Scale(kRingWidth);
    // Deflating by the ring width on every side leaves that much of the slice visible around the
    // edge.
    render.FillEllipse(m_pos.Deflated({ring, ring, ring, ring}), m_innerColor);
}
