/*
 * Tests the serial port dialog and its row helpers on scripted ports that run on virtual time.
 * Machine builds the clock, the scripted ports and a StationLink whose port list is the
 * comma-joined names. Each dialog test builds the dialog on that link with a stored port and a
 * hardware code, shows it, and waits with QTRY until the listing fills the tree. Clicks and key
 * presses then drive the selection and the test. A MessageRecorder holds the report each test
 * gives.
 */
#include "link/stationlink.h"
#include "setup/comdialog.h"
#include "setup/portchoice.h"
#include "support/messagerecorder.h"
#include "support/scriptedinterface.h"
#include "support/stricttest.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

// Lets addColumn and QFETCH carry ui::MessageIcon in testReports.
Q_DECLARE_METATYPE(ui::MessageIcon)

namespace {

// Usb1 is a prefix of Usb10, which lets the tests check that only the whole stored name is marked.
const QString Usb0 = QStringLiteral("/dev/ttyUSB0");
const QString Usb1 = QStringLiteral("/dev/ttyUSB1");
const QString Usb10 = QStringLiteral("/dev/ttyUSB10");

// Scripted ports on virtual time behind a real link thread.
struct Machine
{
    // Registers one scripted line per name. The members are initialised in declaration order, so
    // the clock precedes the ports built on it, and both ports and list precede the station that
    // uses them.
    explicit Machine(QStringList names) : list(names.join(u','))
    {
        for (const QString& name : names)
            ports.line(name);
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    ScriptedPorts ports{*clock};
    QString list;
    StationLink station{{ports.factory(), clock, [this] { return list; }, true}};
};

// One "port|availability" string per top-level row, in display order.
QStringList Rows(QTreeWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(1);
    return rows;
}

// Mouse events go to the viewport at the row's centre, since an item view takes clicks on its
// viewport.
void ClickRow(QTreeWidget* list, int row)
{
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

class TestComDialog : public StrictTest
{
    Q_OBJECT

private slots:
    void portRows_data();
    void portRows();
    void listsPortsWithTheStoredOneMarked();
    void storedPortNotListedSelectsTheFirst();
    void clickingRows();
    void testReports_data();
    void testReports();
    void cancelWaitsForTheTest();
    void reportRuleForOlderElectronics();
};

// A trailing * marks the stored port. Usb1 against a stored Usb10 shows that a prefix is not
// marked, and off Windows the match is case-sensitive.
void TestComDialog::portRows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("row");

    QTest::newRow("stored") << Usb10 << Usb10 << QStringLiteral("/dev/ttyUSB10*");
    QTest::newRow("other") << Usb1 << Usb10 << Usb1;
    QTest::newRow("prefix of the stored") << Usb1 << Usb10 << Usb1;
    QTest::newRow("COM10") << QStringLiteral("COM10") << QStringLiteral("COM10") << QStringLiteral("COM10*");
#ifndef Q_OS_WIN
    // Device paths are names with case.
    QTest::newRow("other case") << QStringLiteral("/dev/ttyS3") << QStringLiteral("/dev/ttys3")
                                << QStringLiteral("/dev/ttyS3");
#endif
}

// PortOfRow must undo PortRowText, dropping the mark, so the round trip gives back the port name.
void TestComDialog::portRows()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QFETCH(QString, row);

    QCOMPARE(PortRowText(name, stored), row);
    // The port of a row is its whole name.
    QCOMPARE(PortOfRow(row), name);
}

void TestComDialog::listsPortsWithTheStoredOneMarked()
{
    Machine machine({Usb0, Usb1, Usb10});
    // Set before the dialog is built, so the listing sees the open failure and shows the port as
    // not available.
    machine.ports.line(Usb1).failOpen(QSerialPort::PermissionError);
    TfrmConfCOM dialog(*machine.station.link(), Usb10, HardwareInterface);
    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("lbPortas"));
    auto* status = dialog.findChild<QLabel*>(QStringLiteral("stLocalizando"));
    auto* test = dialog.findChild<QPushButton*>(QStringLiteral("btTeste"));
    auto* confirm = dialog.findChild<QPushButton*>(QStringLiteral("btConfirmar"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Comunicação"));
    QCOMPARE(status->text(), QStringLiteral("Localizando portas... aguarde."));
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("Porta"));
    QCOMPARE(list->headerItem()->text(1), QStringLiteral("Disponibilidade"));
    // Before show, the status still says it is searching and the test button is off; the listing
    // fills only after show.
    QVERIFY(!test->isEnabled());
    dialog.show();

    QTRY_COMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(Rows(list), (QStringList{"/dev/ttyUSB0|Disponível", "/dev/ttyUSB1|Não disponível",
                                      "/dev/ttyUSB10*|Disponível"}));
    // The stored port is made current, yet Confirmar stays off until its row is clicked.
    QCOMPARE(list->currentItem(), list->topLevelItem(2));
    QCOMPARE(dialog.selectedPort(), Usb10);
    QCOMPARE(status->text(), QStringLiteral("Portas Seriais localizadas no sistema:"));
    QVERIFY(test->isEnabled());
    QVERIFY(!confirm->isEnabled());
}

void TestComDialog::storedPortNotListedSelectsTheFirst()
{
    Machine machine({Usb0, Usb1});
    // A stored port absent from the list leaves the first row current.
    TfrmConfCOM dialog(*machine.station.link(), QStringLiteral("COM1"), HardwareInterface);
    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("lbPortas"));
    dialog.show();
    QTRY_COMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->currentItem(), list->topLevelItem(0));
    QCOMPARE(dialog.selectedPort(), Usb0);
}

void TestComDialog::clickingRows()
{
    Machine machine({Usb0, Usb10});
    TfrmConfCOM dialog(*machine.station.link(), Usb10, HardwareInterface);
    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("lbPortas"));
    auto* test = dialog.findChild<QPushButton*>(QStringLiteral("btTeste"));
    auto* confirm = dialog.findChild<QPushButton*>(QStringLiteral("btConfirmar"));
    dialog.show();
    QTRY_COMPARE(list->topLevelItemCount(), 2);

    // The row already selected: the stored port may be confirmed as it is.
    ClickRow(list, 1);
    QVERIFY(confirm->isEnabled());
    QCOMPARE(dialog.selectedPort(), Usb10);

    // Another row: it has to pass the test first.
    ClickRow(list, 0);
    QVERIFY(!confirm->isEnabled());
    QVERIFY(test->isEnabled());
    QCOMPARE(dialog.selectedPort(), Usb0);

    // Moving with the keyboard chooses as a click does.
    list->setFocus();
    // Down from row 0 reaches the stored port, yet Confirmar stays off, so only a click on the
    // stored row enables it without a test.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(dialog.selectedPort(), Usb10);
    QVERIFY(!confirm->isEnabled());
}

void TestComDialog::testReports_data()
{
    QTest::addColumn<int>("device"); // device code answered; -1 silence; 2313 the text device; 0 busy port
    QTest::addColumn<int>("hardwareBefore");
    QTest::addColumn<QString>("text");
    QTest::addColumn<ui::MessageIcon>("icon");
    QTest::addColumn<bool>("confirmable");
    QTest::addColumn<int>("hardwareAfter");

    // Codes 145 and 45 succeed with confirm enabled and hardware 3. Code 25 and other codes are
    // incompatible and give hardware 1; 2313 gives 2. Silence and a busy port keep the hardware
    // code passed in.
    const QString incompatible = QStringLiteral("Interface identificada não é compatível com o Aerion!\r"
                                                "Código do Dispositivo: ");
    QTest::newRow("145") << 145 << 1
                         << QStringLiteral("Comunicação com Interface estabelecida com sucesso na porta "
                                           "/dev/ttyUSB10!")
                         << ui::MessageIcon::Information << true << 3;
    QTest::newRow("45") << 45 << 2
                        << QStringLiteral("Comunicação com Interface estabelecida com sucesso na porta "
                                          "/dev/ttyUSB10!")
                        << ui::MessageIcon::Information << true << 3;
    QTest::newRow("25") << 25 << 3 << incompatible + QStringLiteral("25") << ui::MessageIcon::Error << false
                        << 1;
    QTest::newRow("other") << 99 << 1 << incompatible + QStringLiteral("99") << ui::MessageIcon::Error
                           << false << 1;
    QTest::newRow("2313") << 2313 << 3 << incompatible + QStringLiteral("2313") << ui::MessageIcon::Error
                          << false << 2;
    QTest::newRow("none") << -1 << 3
                          << QStringLiteral(
                                 "Porta Serial encontrada, mas Comunicação com Interface não pôde ser "
                                 "estabelecida!\rVerifique se a Interface está ligada e os cabos "
                                 "conectados corretamente.")
                          << ui::MessageIcon::Error << false << 3;
    QTest::newRow("busy") << 0 << 3
                          << QStringLiteral("Impossível estabelecer Comunicação na porta /dev/ttyUSB10.")
                          << ui::MessageIcon::Error << false << 3;
}

void TestComDialog::testReports()
{
    QFETCH(int, device);
    QFETCH(int, hardwareBefore);
    QFETCH(QString, text);
    QFETCH(ui::MessageIcon, icon);
    QFETCH(bool, confirmable);
    QFETCH(int, hardwareAfter);

    Machine machine({Usb10});
    ScriptedLine& line = machine.ports.line(Usb10);
    // 2313 plays the text device and any positive code answers as an interface with that code. -1
    // and 0 leave the line without an answer.
    if (device == Device2313)
        PlayTextDevice(line);
    else if (device > 0)
        AnswerAsInterface(line)->deviceCode = quint8(device);
    MessageRecorder messages;
    TfrmConfCOM dialog(*machine.station.link(), Usb10, hardwareBefore);
    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("lbPortas"));
    auto* test = dialog.findChild<QPushButton*>(QStringLiteral("btTeste"));
    auto* confirm = dialog.findChild<QPushButton*>(QStringLiteral("btConfirmar"));
    dialog.show();
    QTRY_COMPARE(list->topLevelItemCount(), 1);
    // The open failure is set only after the listing, so the port is listed as available but the
    // test cannot open it.
    if (device == 0)
        line.failOpen(QSerialPort::PermissionError);

    QTest::mouseClick(test, Qt::LeftButton);
    // Right after the click the test is running: the button shows the waiting text and is
    // disabled.
    QCOMPARE(test->text(), QStringLiteral("Testando... aguarde"));
    QVERIFY(!test->isEnabled());
    QVERIFY(dialog.testing());

    QTRY_VERIFY(!dialog.testing());
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().caption, QStringLiteral("Comunicação"));
    QCOMPARE(messages.messages().first().icon, icon);
    QCOMPARE(messages.takeText(), text);
    QCOMPARE(confirm->isEnabled(), confirmable);
    QCOMPARE(dialog.hardwareCode(), hardwareAfter);
    QCOMPARE(test->text(), QStringLiteral("&Teste de Comunicação"));
    // After the report the test button stays disabled and the scripted line is closed again.
    QVERIFY(!test->isEnabled());
    QVERIFY(!line.isOpen());
}

void TestComDialog::cancelWaitsForTheTest()
{
    Machine machine({Usb10});
    AnswerAsInterface(machine.ports.line(Usb10));
    MessageRecorder messages;
    TfrmConfCOM dialog(*machine.station.link(), Usb10, HardwareDevice25);
    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("lbPortas"));
    dialog.show();
    QTRY_COMPARE(list->topLevelItemCount(), 1);

    // The test goes on to its end, and says what it found.
    messages.expect(
        QStringLiteral("Comunicação com Interface estabelecida com sucesso na porta /dev/ttyUSB10!"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btTeste")), Qt::LeftButton);
    // A reject while the test runs does not close the dialog.
    dialog.reject();
    QVERIFY(dialog.isVisible());
    QTRY_VERIFY(!dialog.testing());
    // What the test found stays, though the dialog is then cancelled.
    dialog.reject();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The dialog was built with HardwareDevice25, but the interface found by the test replaces it,
    // and the code survives the cancel.
    QCOMPARE(dialog.hardwareCode(), HardwareInterface);
}

void TestComDialog::reportRuleForOlderElectronics()
{
    // With true as the second argument the older interface can be confirmed; with false no report
    // is shown and Confirmar stays off.
    const CommunicationResult older{Usb0, true, true, DeviceInterfaceOlder};
    QVERIFY(ReportCommunication(older, true).enableConfirm);
    const CommunicationReport refused = ReportCommunication(older, false);
    QVERIFY(!refused.show);
    QVERIFY(!refused.enableConfirm);
}

// QTEST_MAIN builds the application and runs the slots; the moc include supplies the Q_OBJECT code
// for the class declared in this .cpp.
QTEST_MAIN(TestComDialog)
#include "test_comdialog.moc"
