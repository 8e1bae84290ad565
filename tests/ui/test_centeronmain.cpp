/*
 * Checks the position ui::CenteredOnMain gives a dialog over the main window and its toolbar,
 * using table rows with even and odd sizes.
 */
#include "support/stricttest.h"
#include "ui/centeronmain.h"

#include <QTest>

class TestCenterOnMain : public StrictTest
{
    Q_OBJECT

private Q_SLOTS:
    void placesBelowTheToolbar_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<int>("toolbar");
        QTest::addColumn<QSize>("dialog");
        QTest::addColumn<QPoint>("expected");
        // 312 = 512 − 200 across; 293 = 384 + 60 − 150 − 1 down, so the toolbar height pushes the
        // dialog lower.
        QTest::newRow("even sizes") << QRect(0, 0, 1024, 768) << 60 << QSize(400, 300) << QPoint(312, 293);
        // 1025 / 2 = 512.5 → 512 and 301 / 2 = 150.5 → 150: halves go to the even neighbour.
        QTest::newRow("halves to even") << QRect(10, 20, 1025, 769) << 40 << QSize(301, 201)
                                        << QPoint(10 + 512 - 150, 20 + 384 + 40 - 100 - 1);
        // With no toolbar, 513.5, 151.5, 385.5 and 101.5 round up to their even neighbours 514,
        // 152, 386 and 102.
        QTest::newRow("halves up to even")
            << QRect(0, 0, 1027, 771) << 0 << QSize(303, 203) << QPoint(514 - 152, 386 - 102 - 1);
    }
    void placesBelowTheToolbar()
    {
        QFETCH(QRect, main);
        QFETCH(int, toolbar);
        QFETCH(QSize, dialog);
        QFETCH(QPoint, expected);
        QCOMPARE(ui::CenteredOnMain(main, toolbar, dialog), expected);
    }
};

QTEST_APPLESS_MAIN(TestCenterOnMain)
#include "test_centeronmain.moc"
