/*
 * Checks how serial port names are listed and split. When the variable named by
 * SerialPortsVariable is set, ListSerialPorts returns its entries, trimmed, with empty entries
 * dropped and joined by commas, in place of the system's ports. SplitPortList turns such a
 * comma-joined text back into separate names. cleanup unsets the variable after each test, so a
 * value set by one data row cannot leak into a later test.
 */
#include "link/portlist.h"
#include "support/stricttest.h"

#include <QTest>

class TestPortList : public StrictTest
{
    Q_OBJECT

private slots:
    void cleanup();
    void environmentReplacesSystemList_data();
    void environmentReplacesSystemList();
    void systemNamesAreOpenable();
    void splits_data();
    void splits();
};

void TestPortList::cleanup()
{
    qunsetenv(SerialPortsVariable);
}

void TestPortList::environmentReplacesSystemList_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QString>("list");

    QTest::newRow("pseudo-terminals") << QByteArray("/dev/pts/3,/tmp/aerion-interface")
                                      << QStringLiteral("/dev/pts/3,/tmp/aerion-interface");
    QTest::newRow("blanks and empty entries")
        << QByteArray(" /dev/pts/3 ,, /dev/pts/4,") << QStringLiteral("/dev/pts/3,/dev/pts/4");
    // A variable that is set but empty still replaces the system list. It gives no ports and does
    // not fall back to the system's.
    QTest::newRow("set but empty: no ports") << QByteArray("") << QString();
}

void TestPortList::environmentReplacesSystemList()
{
    QFETCH(QByteArray, variable);
    QFETCH(QString, list);

    qputenv(SerialPortsVariable, variable);
    QCOMPARE(ListSerialPorts(), list);
}

void TestPortList::systemNamesAreOpenable()
{
    // Whatever this machine has: each name is a device path, not a bare name like ttyS0.
    qunsetenv(SerialPortsVariable);
    // With the variable unset the real system list is used, so this loop may run zero times on a
    // machine without ports. On Windows each name must already be upper case; elsewhere it must be
    // an absolute path.
    for (const QString& name : SplitPortList(ListSerialPorts())) {
#ifdef Q_OS_WIN
        QCOMPARE(name, name.toUpper());
#else
        QVERIFY2(name.startsWith(QLatin1Char('/')), qPrintable(name));
#endif
    }
}

void TestPortList::splits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");

    // An empty text gives an empty list, not a list holding one empty name.
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("two") << QStringLiteral("COM1,COM7") << QStringList({"COM1", "COM7"});
    QTest::newRow("one") << QStringLiteral("/dev/ttyUSB0") << QStringList({"/dev/ttyUSB0"});
}

void TestPortList::splits()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QCOMPARE(SplitPortList(text), names);
}

QTEST_GUILESS_MAIN(TestPortList)
#include "test_portlist.moc"
