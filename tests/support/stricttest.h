#pragma once

#include <QObject>

// The base of every test class: a Qt warning (qWarning, a failed QObject::connect, "QWidget::..."
// and the like) fails the test function it comes in, unless the function announced it with
// QTest::ignoreMessage. A test class with an init() of its own calls StrictTest::init() first.
class StrictTest : public QObject
{
    Q_OBJECT

protected slots:
    void init();
};
