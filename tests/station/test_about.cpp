// The About window: its version line and its layout.

#include "core/version.h"
#include "registries/registryfixture.h"
#include "station/frmsobre.h"
#include "support/stricttest.h"
#include "support/windowshots.h"

#include <QLabel>
#include <QPushButton>

// Before each slot, a new registry fixture is made after StrictTest::init, and cleanup drops it.
// One slot checks the window title, the version label and the OK caption; the other checks the
// layout.
class TestAbout : public StrictTest
{
    Q_OBJECT

private:
    std::unique_ptr<RegistryFixture> f;

private slots:
    void init()
    {
        StrictTest::init();
        f = std::make_unique<RegistryFixture>();
    }
    void cleanup() { f.reset(); }

    void aboutShowsTheVersion()
    {
        TfrmSobre sobre;
        QCOMPARE(sobre.windowTitle(), QStringLiteral("Sobre o Aerion"));
        QCOMPARE(sobre.findChild<QLabel*>("lbVersao")->text(),
                 QStringLiteral("Versão: ") + FileVersionText());
        // A version text that is empty would still pass the comparison above, so it is checked on
        // its own.
        QVERIFY(!FileVersionText().isEmpty());
        QCOMPARE(Button(sobre, "btOK")->text(), QStringLiteral("&OK"));
    }

    void layout()
    {
        TfrmSobre sobre;
        CheckLayoutAndSave(sobre, QStringLiteral("sobre"));
    }
};

QTEST_MAIN(TestAbout)
#include "test_about.moc"
