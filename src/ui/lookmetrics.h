#pragma once

// Sizes of the station's look that layout rules without widgets need as well.

namespace ui {

// Height of the dialogs' heading strip (HeadingStrip).
inline constexpr int HeadingStripHeight = 25;

} // namespace ui
