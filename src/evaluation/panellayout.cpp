/*
 * Turns the column's height and the window's width into panel sizes, font sizes and the panel
 * toggle's next step. ComputePanelLayout picks a panel height and gap for five or six panels, caps
 * the gap, and derives the value label's height and font size through ValueFontSize.
 */
#include "evaluation/panellayout.h"

#include "ui/lookmetrics.h"

#include <algorithm>

namespace {

constexpr int MaxGap = 30;

} // namespace

PanelLayout ComputePanelLayout(int columnHeight, bool meanPanelShown)
{
    PanelLayout layout;
    // Six panels, height 600: room is 410, below 500, so the gap is 8 and each panel 82; height
    // 800: room is 610, the gap is (800 - 650) / 5 = 30 and each panel 100.
    if (meanPanelShown) {
        const int room = columnHeight - 190;
        if (room < 500) {
            layout.gap = 8;
            layout.panelHeight = room / 5;
        } else {
            layout.gap = (columnHeight - 650) / 5;
            layout.panelHeight = 100;
        }
    } else {
        const int room = columnHeight - 157;
        if (room < 420) {
            layout.gap = 8;
            layout.panelHeight = room / 4;
        } else {
            layout.gap = (columnHeight - 545) / 4;
            layout.panelHeight = 105;
        }
    }
    // Five panels at height 700 give (700 - 545) / 4 = 38 here, cut to 30.
    layout.gap = std::min(layout.gap, MaxGap);
    layout.valueHeight = layout.panelHeight - ui::HeadingStripHeight;
    layout.valueFontSize = ValueFontSize(layout.valueHeight);
    return layout;
}

int ValueFontSize(int labelHeight)
{
    if (labelHeight >= 20 && labelHeight <= 29)
        return 26;
    if (labelHeight >= 30 && labelHeight <= 33)
        return 28;
    if (labelHeight == 34 || labelHeight == 35)
        return 30;
    // Heights below 20 also fall through to 32.
    return 32;
}

int ThirtySecondFontSize(int windowWidth)
{
    if (windowWidth >= 1024 && windowWidth <= 1279)
        return 22;
    if (windowWidth >= 1280 && windowWidth <= 1360)
        return 24;
    // Widths below 1024 also get 26.
    return 26;
}

int NextPanelToggleState(int state, bool treadmill)
{
    // From 1 the state goes to 2, or straight to 3 off a treadmill; 3, and any value above it,
    // goes back to 1.
    int next = state >= 3 ? 1 : state + 1;
    if (next == 2 && !treadmill)
        next = 3;
    return next;
}
