/*
 * Checks a shown window's layout with QTest assertions, then saves a picture of it.
 */
#include "windowshots.h"

#include "dialogchecks.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

void CheckLayoutAndSave(QWidget& window, const QString& name)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect inside = window.rect();
    for (QWidget* child : window.findChildren<QWidget*>()) {
        // Hidden controls are skipped, and so are controls in other top-level windows such as
        // popups.
        if (!child->isVisible() || child->window() != &window)
            continue;
        // Mapping the child's own origin gives its rectangle in window coordinates, even when it
        // is nested inside layouts or group boxes.
        const QRect at(child->mapTo(&window, QPoint(0, 0)), child->size());
        QVERIFY2(inside.contains(at), qPrintable(name + ": " + child->objectName() + " outside"));
        // A control narrower than its minimum size hint shows its text cut; empty captions have
        // nothing to cut.
        if (const auto* label = qobject_cast<QLabel*>(child); label && !label->text().isEmpty())
            QVERIFY2(label->width() >= label->minimumSizeHint().width(),
                     qPrintable(name + ": " + label->text() + " cut"));
        if (const auto* button = qobject_cast<QAbstractButton*>(child); button && !button->text().isEmpty())
            QVERIFY2(button->width() >= button->minimumSizeHint().width(),
                     qPrintable(name + ": " + button->text() + " cut"));
    }
    // A failed QVERIFY returns from this function at once, so no shot is saved for a window that
    // fails its checks.
    SaveShot(window, name);
}
