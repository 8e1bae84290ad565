// The shared progress window that long database operations report to.

#include "store/datamodule.h"
#include "support/stricttest.h"
#include "ui/progbar.h"

#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

class TestProgBar : public StrictTest
{
    Q_OBJECT

private slots:
    void startsWithItsDefaultCaption();
    void followsADatabaseOperation();
};

void TestProgBar::startsWithItsDefaultCaption()
{
    TfrmProgBar bar;
    QCOMPARE(bar.windowTitle(), QString("Gerando gráfico..."));
    QVERIFY(bar.findChild<QProgressBar*>("pbProgBar"));
    // The window must stay on top and must have no close button.
    QVERIFY(bar.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(bar.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!bar.isVisible());
}

void TestProgBar::followsADatabaseOperation()
{
    QTemporaryDir dir;
    TfrmDM dm(dir.filePath("aerion.db"));
    TfrmProgBar bar;
    dm.setProgress(&bar);
    QVERIFY(bar.isHidden());
    // After DiscardEvaluation(1) on a new database, the attached bar is left at its maximum of
    // 100, shows the percentage in its title and is hidden again.
    dm.DiscardEvaluation(1);
    QCOMPARE(bar.windowTitle(), QString("Recuperando BD... %100"));
    QCOMPARE(bar.pbProgBar()->maximum(), 100);
    QCOMPARE(bar.pbProgBar()->value(), 100);
    QVERIFY(bar.isHidden());
}

QTEST_MAIN(TestProgBar)
#include "test_progbar.moc"
