/*
 * Drives the litre-per-pulse calibration dialog TfrmCalibracao against a ScriptedStation, with
 * volumes and pulse counts either typed in or read from the scripted line. Clicking a display
 * label opens its hidden line edit, OK button and up/down arrows. Enter or OK commits the value to
 * the label and recomputes the index in cpIC. Reading pulses switches the station's polling off
 * until the reading ends, whether by confirmation, by the ten-second flow limit or by cancelling,
 * and each of these paths is checked to turn polling back on. A MessageRecorder made fresh for
 * each test catches message boxes, so their texts, icons and captions can be compared.
 */
#include "calibration/frmcalibracao.h"
#include "sensorfixture.h"
#include "support/messagerecorder.h"
#include "support/stricttest.h"
#include "support/windowshots.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

QToolButton* Arrow(QWidget& window, const char* arrows, bool up)
{
    // Finds the arrow container by name, then its child tool button named up or down.
    return Find<QWidget>(window, arrows)
        ->findChild<QToolButton*>(up ? QStringLiteral("up") : QStringLiteral("down"));
}

// Opens a value for editing with a click on its display, types into it and presses Enter.
void TypeValue(QWidget& window, const char* display, const char* edit, const QString& keys)
{
    QTest::mouseClick(Find<QLabel>(window, display), Qt::LeftButton);
    auto* field = Find<QLineEdit>(window, edit);
    // The click on the display must have opened the edit field before any keys are typed.
    QVERIFY(field->isVisible());
    QTest::keyClicks(field, keys);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

class TestFrmCalibracao : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensIdle();
    void typeNamesTheVolume();
    void typedValuesGiveTheIndex_data();
    void typedValuesGiveTheIndex();
    void lettersAreIgnored();
    void textThatIsNotANumberIsRefused();
    void arrowsStopAtTheirBounds();
    void noPulsesIsRefused();
    void absentInterfaceOnlySaysSo();
    void syringeReadsUntilConfirmed();
    void flowStopsAfterItsTenSeconds();
    void closingWhileReadingGivesThePortBack();

private:
    // Message boxes shown during one test; rebuilt in init and dropped in cleanup, so no test sees
    // another's messages.
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestFrmCalibracao::init()
{
    // Base setup runs first, then the recorder is created.
    StrictTest::init();
    m_messages = std::make_unique<MessageRecorder>();
}

void TestFrmCalibracao::cleanup()
{
    m_messages.reset();
}

void TestFrmCalibracao::opensIdle()
{
    ScriptedStation s;
    TfrmCalibracao dialog(s.station);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Calibração Litro x Pulso"));
    QVERIFY(Find<QRadioButton>(dialog, "rbMangueira")->isChecked());
    QCOMPARE(Find<QRadioButton>(dialog, "rbMangueira")->text(), QStringLiteral("Seringa"));
    QCOMPARE(Find<QRadioButton>(dialog, "RadioButton2")->text(), QStringLiteral("Fluxo Contínuo"));
    // Defaults in comma-decimal form: volume with two decimals, pulses as a whole number, index
    // with six decimals.
    QCOMPARE(Text(dialog, "instLitro"), QStringLiteral("0,00"));
    QCOMPARE(Text(dialog, "instPulso"), QStringLiteral("0"));
    QCOMPARE(Text(dialog, "cpIC"), QStringLiteral("0,000000"));
    // The edit fields and the flow countdown start hidden, and both OK buttons stay disabled until
    // editing opens.
    QVERIFY(!Find<QLineEdit>(dialog, "cpLitro")->isVisible());
    QVERIFY(!Find<QLineEdit>(dialog, "cpPulso")->isVisible());
    QVERIFY(!Find<QLabel>(dialog, "lbFluxoTempo")->isVisible());
    QVERIFY(!Button(dialog, "btLitroOK")->isEnabled());
    QVERIFY(!Button(dialog, "btPulsoOK")->isEnabled());
    QVERIFY(Button(dialog, "btLerPulsos")->isEnabled());
    QCOMPARE(Button(dialog, "btLerPulsos")->toolTip(), QStringLiteral("Ler Pulsos..."));
    QCOMPARE(Button(dialog, "btLitroOK")->toolTip(), QStringLiteral("Confirmar"));
    QCOMPARE(Button(dialog, "btConfirmar")->text(), QStringLiteral("&Confirmar"));
    QCOMPARE(Button(dialog, "btCancelar")->text(), QStringLiteral("C&ancelar"));
    QCOMPARE(Find<QLabel>(dialog, "instLitro")->palette().color(QPalette::WindowText), QColor(255, 128, 0));
    QCOMPARE(Find<QLabel>(dialog, "instLitro")->font().pixelSize(), 32);
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(255, 188, 96));
    CheckLayoutAndSave(dialog, QStringLiteral("calibracao"));
}

void TestFrmCalibracao::typeNamesTheVolume()
{
    ScriptedStation s;
    TfrmCalibracao dialog(s.station);
    dialog.show();
    // The heading follows the type: Litros for a syringe, Litros/min for continuous flow.
    QVERIFY(HasHeading(dialog, QStringLiteral("Litros")));
    QTest::mouseClick(Find<QRadioButton>(dialog, "RadioButton2"), Qt::LeftButton);
    QCOMPARE(dialog.type(), CalibrationType::FluxoContinuo);
    QVERIFY(HasHeading(dialog, QStringLiteral("Litros/min")));
    QTest::mouseClick(Find<QRadioButton>(dialog, "rbMangueira"), Qt::LeftButton);
    QCOMPARE(dialog.type(), CalibrationType::Seringa);
    QVERIFY(HasHeading(dialog, QStringLiteral("Litros")));
}

void TestFrmCalibracao::typedValuesGiveTheIndex_data()
{
    QTest::addColumn<bool>("flow");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("pulses");
    QTest::addColumn<QString>("shownVolume");
    QTest::addColumn<QString>("index");

    // Syringe: 3 litres / 111 pulses = 0.027027.
    QTest::newRow("syringe") << false << "3"
                             << "111"
                             << "3,00"
                             << "0,027027";
    // Flow: the expected index matches 30 L/min over the ten-second reading, which is 5 litres, so
    // 5 / 185 = 0.027027.
    QTest::newRow("flow") << true << "30,00"
                          << "185"
                          << "30,00"
                          << "0,027027";
    // A comma decimal is accepted and shown with two places: 2,5 becomes 2,50, and 2.5 / 100 =
    // 0.025.
    QTest::newRow("comma") << false << "2,5"
                           << "100"
                           << "2,50"
                           << "0,025000";
}

void TestFrmCalibracao::typedValuesGiveTheIndex()
{
    QFETCH(bool, flow);
    QFETCH(QString, volume);
    QFETCH(QString, pulses);
    QFETCH(QString, shownVolume);
    QFETCH(QString, index);

    ScriptedStation s;
    TfrmCalibracao dialog(s.station);
    dialog.show();
    if (flow)
        QTest::mouseClick(Find<QRadioButton>(dialog, "RadioButton2"), Qt::LeftButton);
    TypeValue(dialog, "instLitro", "cpLitro", volume);
    QCOMPARE(Text(dialog, "instLitro"), shownVolume);
    QVERIFY(!Find<QLineEdit>(dialog, "cpLitro")->isVisible());
    QVERIFY(!Button(dialog, "btLitroOK")->isEnabled());
    // With pulses still 0, committing the volume alone leaves the index at zero.
    QCOMPARE(Text(dialog, "cpIC"), QStringLiteral("0,000000"));

    // The pulses' own confirmation button this time.
    QTest::mouseClick(Find<QLabel>(dialog, "instPulso"), Qt::LeftButton);
    QTest::keyClicks(Find<QLineEdit>(dialog, "cpPulso"), pulses);
    // Typing any pulses enables their own OK button.
    QVERIFY(Button(dialog, "btPulsoOK")->isEnabled());
    QTest::mouseClick(Button(dialog, "btPulsoOK"), Qt::LeftButton);
    QCOMPARE(Text(dialog, "instPulso"), pulses);
    // Committing the pulses is what computes the index.
    QCOMPARE(Text(dialog, "cpIC"), index);

    QTest::mouseClick(Button(dialog, "btConfirmar"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // indexText returns the same six-decimal text that cpIC shows.
    QCOMPARE(dialog.indexText(), index);
    // A valid calibration raises no message at all.
    QVERIFY(m_messages->messages().isEmpty());
}

void TestFrmCalibracao::lettersAreIgnored()
{
    ScriptedStation s;
    TfrmCalibracao dialog(s.station);
    dialog.show();
    QTest::mouseClick(Find<QLabel>(dialog, "instLitro"), Qt::LeftButton);
    auto* litro = Find<QLineEdit>(dialog, "cpLitro");
    // Editing opens with the current value fully selected, so the first key typed replaces it.
    QCOMPARE(litro->text(), QStringLiteral("0,00"));
    QCOMPARE(litro->selectedText(), QStringLiteral("0,00"));
    QVERIFY(Button(dialog, "btLitroOK")->isEnabled());
    // Only digits and one comma get through: the letters, the dot and the minus are dropped, which
    // leaves 3,00.
    QTest::keyClicks(litro, QStringLiteral("3a,b0.x0-"));
    QCOMPARE(litro->text(), QStringLiteral("3,00"));
    // The box sits centred by the length of the volume now held.
    QCOMPARE(litro->x(), 62);
    QCOMPARE(litro->width(), 81);
    litro->clear();
    // With the field empty, the OK button is disabled.
    QVERIFY(!Button(dialog, "btLitroOK")->isEnabled());

    QTest::mouseClick(Find<QLabel>(dialog, "instPulso"), Qt::LeftButton);
    auto* pulso = Find<QLineEdit>(dialog, "cpPulso");
    QTest::keyClicks(pulso, QStringLiteral("1q2w"));
    // Pulses take digits only: 1q2w leaves 12.
    QCOMPARE(pulso->text(), QStringLiteral("12"));
    // The pulses box is also placed according to what it holds.
    QCOMPARE(pulso->x(), 90);
}

void TestFrmCalibracao::textThatIsNotANumberIsRefused()
{
    ScriptedStation s;
    TfrmCalibracao dialog(s.station);
    dialog.show();
    // Two commas get past the key filter but do not form a number, so Enter raises an error that
    // names the Litros field.
    TypeValue(dialog, "instLitro", "cpLitro", QStringLiteral("1,2,3"));
    QCOMPARE(m_messages->messages().size(), 1);
    QCOMPARE(m_messages->messages().first().icon, ui::MessageIcon::Error);
    QCOMPARE(m_messages->messages().first().caption, QGuiApplication::applicationDisplayName());
    QVERIFY(m_messages->takeText().contains(QStringLiteral("Litros")));
    // Still editing, nothing taken.
    QVERIFY(Find<QLineEdit>(dialog, "cpLitro")->isVisible());
    QCOMPARE(Text(dialog, "instLitro"), QStringLiteral("0,00"));
    QCOMPARE(dialog.volume(), 0.0);

    // 10000 is a valid number but is still refused, and the volume stays 0, so some upper bound
    // below it applies.
    TypeValue(dialog, "instLitro", "cpLitro", QStringLiteral("10000"));
    QCOMPARE(m_messages->messages().size(), 2);
    QVERIFY(m_messages->takeText().contains(QStringLiteral("Litros")));
    QCOMPARE(dialog.volume(), 0.0);

    // A fractional pulse count is refused with an error that names Pulsos, and pulses stay 0.
    TypeValue(dialog, "instPulso", "cpPulso", QStringLiteral("1,5"));
    QCOMPARE(m_messages->messages().size(), 3);
    QVERIFY(m_messages->takeText().contains(QStringLiteral("Pulsos")));
    QCOMPARE(dialog.pulses(), 0);
}

void TestFrmCalibracao::arrowsStopAtTheirBounds()
{
    ScriptedStation s;
    TfrmCalibracao dialog(s.station);
    dialog.show();
    auto* litro = Find<QLineEdit>(dialog, "cpLitro");

    // Down at 0 opens editing and changes nothing.
    QTest::mouseClick(Arrow(dialog, "spLitro", false), Qt::LeftButton);
    QVERIFY(litro->isVisible());
    QCOMPARE(litro->text(), QStringLiteral("0,00"));
    QCOMPARE(dialog.volume(), 0.0);
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(Arrow(dialog, "spLitro", true), Qt::LeftButton);
    // Each up click adds 0,10, so three clicks give 0,30. volume() already reports 0.3 before OK
    // is pressed.
    QCOMPARE(litro->text(), QStringLiteral("0,30"));
    QCOMPARE(dialog.volume(), 0.3);
    CheckLayoutAndSave(dialog, QStringLiteral("calibracao-editando"));
    // OK copies the edited value onto the display label.
    QTest::mouseClick(Button(dialog, "btLitroOK"), Qt::LeftButton);
    QCOMPARE(Text(dialog, "instLitro"), QStringLiteral("0,30"));

    auto* pulso = Find<QLineEdit>(dialog, "cpPulso");
    QTest::mouseClick(Arrow(dialog, "spPulso", false), Qt::LeftButton);
    // Down at 0 pulses stays at 0, matching the volume's lower bound.
    QCOMPARE(pulso->text(), QStringLiteral("0"));
    QCOMPARE(dialog.pulses(), 0);
    TypeValue(dialog, "instPulso", "cpPulso", QStringLiteral("9999"));
    QCOMPARE(dialog.pulses(), 9999);
    QTest::mouseClick(Arrow(dialog, "spPulso", true), Qt::LeftButton);
    // Up at 9999 stays at 9999, the upper bound for pulses.
    QCOMPARE(pulso->text(), QStringLiteral("9999"));
    QCOMPARE(dialog.pulses(), 9999);
    QCOMPARE(pulso->x(), 70);
    QCOMPARE(pulso->width(), 90);
    QTest::mouseClick(Arrow(dialog, "spPulso", false), Qt::LeftButton);
    // Down steps by one pulse.
    QCOMPARE(pulso->text(), QStringLiteral("9998"));
}

void TestFrmCalibracao::noPulsesIsRefused()
{
    ScriptedStation s;
    TfrmCalibracao dialog(s.station);
    dialog.show();
    TypeValue(dialog, "instLitro", "cpLitro", QStringLiteral("3"));
    QCOMPARE(Text(dialog, "cpIC"), QStringLiteral("0,000000"));
    // Confirming with an index of 0 is refused: the dialog stays open and one error appears,
    // captioned with the application's display name.
    QTest::mouseClick(Button(dialog, "btConfirmar"), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_messages->messages().size(), 1);
    QCOMPARE(m_messages->messages().first().caption, QGuiApplication::applicationDisplayName());
    QCOMPARE(m_messages->messages().first().icon, ui::MessageIcon::Error);
    QCOMPARE(m_messages->takeText(),
             QStringLiteral("Índice de Calibração (Litro x Pulso) deve ser maior que 0!"));
}

void TestFrmCalibracao::absentInterfaceOnlySaysSo()
{
    ScriptedStation s;
    TfrmCalibracao dialog(s.station);
    dialog.show();
    s.station.SetSensorIcon(SensorInterface, SensorRed);
    QTest::mouseClick(Button(dialog, "btLerPulsos"), Qt::LeftButton);
    QCOMPARE(m_messages->messages().size(), 1);
    // This error is captioned Erro rather than with the application name, and its text breaks
    // lines with \r.
    QCOMPARE(m_messages->messages().first().caption, QStringLiteral("Erro"));
    QCOMPARE(m_messages->messages().first().icon, ui::MessageIcon::Error);
    QCOMPARE(
        m_messages->takeText(),
        QStringLiteral("Equipamento não encontrado ou com problemas.\rVerifique a porta de comunicação!"));
    // No reading starts, the buttons are left as they were, and the icon stays red.
    QVERIFY(!dialog.reading());
    QVERIFY(Button(dialog, "btLerPulsos")->isEnabled());
    QVERIFY(!Button(dialog, "btPulsoOK")->isEnabled());
    QCOMPARE(s.station.GetSensorIcon(SensorInterface), int(SensorRed));
}

void TestFrmCalibracao::syringeReadsUntilConfirmed()
{
    ScriptedStation s;
    // What came before the reading is not the syringe's.
    s.line().feed(ReadingFrame(25, 600, 100));
    // 40 + 0 + 40 + 31 = 111 pulses. The 25-pulse frame fed first must not be added to them.
    s.feedReadings({40, 0, 40, 31});
    TfrmCalibracao dialog(s.station);
    dialog.show();
    TypeValue(dialog, "instLitro", "cpLitro", QStringLiteral("3"));

    QTest::mouseClick(Button(dialog, "btLerPulsos"), Qt::LeftButton);
    QVERIFY(dialog.reading());
    // While reading, the dialog holds the port: polling is off, Ler Pulsos is disabled, and the
    // pulses' OK button is enabled so the reading can be confirmed. A syringe shows no countdown.
    QVERIFY(!s.station.pollingEnabled());
    QVERIFY(!Button(dialog, "btLerPulsos")->isEnabled());
    QVERIFY(Button(dialog, "btPulsoOK")->isEnabled());
    QVERIFY(!Find<QLabel>(dialog, "lbFluxoTempo")->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(Text(dialog, "instPulso"), QStringLiteral("111"), PatienceMs);
    // The running total appears both on the display and in the edit field.
    QCOMPARE(Find<QLineEdit>(dialog, "cpPulso")->text(), QStringLiteral("111"));
    // A syringe goes on until its pulses are confirmed, however long the Interface is silent.
    const qint64 lastReading = s.clock->nowMs();
    QTRY_VERIFY_WITH_TIMEOUT(s.clock->nowMs() > lastReading + 10000, PatienceMs);
    QVERIFY(dialog.reading());
    // The index is not computed while the reading is still going.
    QCOMPARE(Text(dialog, "cpIC"), QStringLiteral("0,000000"));

    QTest::mouseClick(Button(dialog, "btPulsoOK"), Qt::LeftButton);
    QVERIFY(!dialog.reading());
    QCOMPARE(dialog.pulses(), 111);
    // Confirming ends the reading and commits 111 pulses, giving 3 / 111 = 0.027027. It also gives
    // polling back.
    QCOMPARE(Text(dialog, "cpIC"), QStringLiteral("0,027027"));
    QVERIFY(Button(dialog, "btLerPulsos")->isEnabled());
    QVERIFY(!Button(dialog, "btPulsoOK")->isEnabled());
    QVERIFY(s.station.pollingEnabled());
    // No thread is left behind apart from the link thread.
    QCOMPARE(s.threads->threads(), QSet<QThread*>{s.station.linkThread()});
}

void TestFrmCalibracao::flowStopsAfterItsTenSeconds()
{
    ScriptedStation s;
    // 100 readings in the ten seconds, 185 pulses; what follows is past the flow.
    QList<int> pulses;
    for (int i = 0; i < 100; ++i)
        pulses << (i < 85 ? 2 : 1);
    for (int i = 0; i < 20; ++i)
        pulses << 7;
    s.feedReadings(pulses);
    TfrmCalibracao dialog(s.station);
    dialog.show();
    QTest::mouseClick(Find<QRadioButton>(dialog, "RadioButton2"), Qt::LeftButton);
    // 30 L/min for continuous flow.
    TypeValue(dialog, "instLitro", "cpLitro", QStringLiteral("30"));

    QTest::mouseClick(Button(dialog, "btLerPulsos"), Qt::LeftButton);
    auto* remaining = Find<QLabel>(dialog, "lbFluxoTempo");
    QVERIFY(remaining->isVisible());
    // The countdown appears at the start, set to 10 s.
    QCOMPARE(remaining->text(), QStringLiteral("Tempo Restante: 10s"));
    // The reading must end by itself, with no confirmation click.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.reading(), PatienceMs);
    // A total of exactly 185 shows that the 7-pulse readings after the ten seconds were left out.
    QCOMPARE(dialog.pulses(), 185);
    QCOMPARE(Text(dialog, "instPulso"), QStringLiteral("185"));
    QCOMPARE(Text(dialog, "cpIC"), QStringLiteral("0,027027"));
    // The countdown is hidden again, the buttons return to idle, and polling is back on.
    QVERIFY(!remaining->isVisible());
    QVERIFY(Button(dialog, "btLerPulsos")->isEnabled());
    QVERIFY(!Button(dialog, "btPulsoOK")->isEnabled());
    QVERIFY(s.station.pollingEnabled());
}

void TestFrmCalibracao::closingWhileReadingGivesThePortBack()
{
    ScriptedStation s;
    TfrmCalibracao dialog(s.station);
    dialog.show();
    // The reading starts even though no volume has been typed.
    QTest::mouseClick(Button(dialog, "btLerPulsos"), Qt::LeftButton);
    QVERIFY(!s.station.pollingEnabled());
    QTest::mouseClick(Button(dialog, "btCancelar"), Qt::LeftButton);
    // Cancel rejects the dialog, ends the reading and hands polling back.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.reading());
    QVERIFY(s.station.pollingEnabled());
}

QTEST_MAIN(TestFrmCalibracao)
#include "test_frmcalibracao.moc"
