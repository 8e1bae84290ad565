#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace ui {

// The main window registers itself (and its toolbar) so that every dialog can be centred on it.
void SetMainWindow(QWidget* mainWindow, QWidget* toolbar);

// Where a dialog goes: centred horizontally on the main window and vertically on its area below
// the toolbar (halves rounded to the even neighbour).
QPoint CenteredOnMain(const QRect& mainFrame, int toolbarHeight, const QSize& dialogFrame);

// Moves the dialog there; without a registered main window the dialog stays where it is.
void CenterOnMain(QWidget* dialog);

} // namespace ui
