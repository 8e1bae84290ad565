#pragma once

// Sizes of the live-panel column and the texts around the graph, from the window's size.

// The value panels of the left column: each panel's height, the gap between them, and the height
// and font size (points) of their value labels.
struct PanelLayout
{
    int panelHeight = 0;
    int gap = 0;
    int valueHeight = 0;
    int valueFontSize = 0;

    friend bool operator==(const PanelLayout&, const PanelLayout&) = default;
};

// columnHeight: the height of the left column; meanPanelShown: whether "FC Med" is among the
// panels (six panels instead of five). The gap is never above 30.
PanelLayout ComputePanelLayout(int columnHeight, bool meanPanelShown);

// Font size (points) of a value label of that height.
int ValueFontSize(int labelHeight);

// Font size (points) of the 30-second heart-rate line for a window of that width.
int ThirtySecondFontSize(int windowWidth);

// Which of the load, incline and VO2 panels shares the last place: 1 load, 2 incline, 3 VO2.
// Each press of a panel's header button moves on; the incline panel only exists on a treadmill.
int NextPanelToggleState(int state, bool treadmill);
