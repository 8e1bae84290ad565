/*
 * Keeps the main window and its toolbar in guarded pointers and places dialogs from their frame
 * geometry. SetMainWindow has to run first; until then CenterOnMain leaves dialogs where they are.
 */
#include "ui/centeronmain.h"

#include "core/rounding.h"

#include <QPointer>
#include <QWidget>

namespace ui {
namespace {

// A QPointer becomes null when its widget is destroyed, so a closed main window also turns
// CenterOnMain into a no-op.
QPointer<QWidget> mainWindow;
QPointer<QWidget> mainToolbar;

} // namespace

void SetMainWindow(QWidget* window, QWidget* toolbar)
{
    mainWindow = window;
    mainToolbar = toolbar;
}

QPoint CenteredOnMain(const QRect& main, int toolbarHeight, const QSize& dialog)
{
    // Example: main left 100, width 801, dialog width 300: 100 + RoundHalfEven(400.5) = 400, minus
    // 150, gives 350.
    const int left = main.left() + RoundHalfEven(main.width() / 2.0) - RoundHalfEven(dialog.width() / 2.0);
    const int top = main.top() + RoundHalfEven(main.height() / 2.0) + toolbarHeight -
                    RoundHalfEven(dialog.height() / 2.0) - 1;
    return {left, top};
}

void CenterOnMain(QWidget* dialog)
{
    if (!mainWindow)
        return;
    const int toolbarHeight = mainToolbar && mainToolbar->isVisible() ? mainToolbar->height() : 0;
    dialog->move(CenteredOnMain(mainWindow->frameGeometry(), toolbarHeight, dialog->frameGeometry().size()));
}

} // namespace ui
