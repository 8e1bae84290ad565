/*
 * Checks how frames become traffic-log lines: a six-digit counter, the frame's bytes in hex, and
 * the function's name, with reading frames grouped by field. TrafficLog numbers only the frames
 * logged while enabled, tags each with its direction in the combined list, and restarts its count
 * on clear. LogFileName and WriteLogLines name and write the saved file.
 */
#include "board/benchmessages.h"
#include "kinprotocolo/trafficlog.h"
#include "support/benchframe.h"
#include "support/files.h"
#include "support/stricttest.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace bench;

namespace {

// Seven data bytes, then ten 16-bit values 1 to 10, high byte first. That is 7 + 20 = 27 data
// bytes, shown as 1b in the length field.
BenchFrame SampleReading()
{
    QByteArray data = QByteArray::fromHex("0006000a01f400");
    for (char i = 1; i <= 10; ++i)
        data += QByteArray(1, 0) + i;
    return Loaded(BuildFrame(FunctionLeitura, data));
}

} // namespace

class TestTrafficLog : public StrictTest
{
    Q_OBJECT

private slots:
    void lines_data()
    {
        // The counter is zero-padded to six digits. After the bytes come two blanks, "- " and the
        // function name, which an error reply lacks. An empty frame is printed as seven zero
        // bytes.
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("counter");
        QTest::addColumn<QString>("line");
        QTest::newRow("identification")
            << FrameIdentify() << 1 << "000001 - 0a c0 d0 01 00 6f 0f  - Identificação";
        QTest::newRow("acknowledgement")
            << FrameAcknowledge() << 123456 << "123456 - 0a c0 d0 08 00 68 0f  - Confirmação";
        QTest::newRow("error reply has no name")
            << BuildFrame(0xF3, QByteArray(1, 5)) << 3 << "000003 - 0a c0 d0 f3 01 05 77 0f  - ";
        QTest::newRow("nothing came") << QByteArray() << 7 << "000007 - 00 00 00 00 00 00 00  - ";
    }
    void lines()
    {
        QFETCH(QByteArray, frame);
        QFETCH(int, counter);
        QFETCH(QString, line);
        QCOMPARE(TrafficLine(counter, Loaded(frame)), line);
    }

    void readingGroupedByField()
    {
        // The reading's data is split as three 16-bit words, one byte and ten words, between the
        // length and checksum bytes.
        QCOMPARE(
            TrafficLine(2, SampleReading()),
            QStringLiteral("000002 - 0a c0 d0 04 1b 0006 000a 01f4 00 0001 0002 0003 0004 0005 0006 0007 "
                           "0008 0009 000a 15 0f  - Leit"));
    }

    void logCountsOnlyWhileShown()
    {
        // A disabled log returns nothing and does not advance the counter. Once enabled, numbering
        // starts at 1. The header line is inserted without using a number, combined appends the
        // direction to each line, and clear restarts numbering at 1.
        TrafficLog log;
        QVERIFY(!log.log(TrafficDirection::Sent, Loaded(FrameStop())));
        QCOMPARE(log.counter(), 0);
        log.setEnabled(true);
        QCOMPARE(log.log(TrafficDirection::Sent, Loaded(FrameStart())).value_or(QString()),
                 QStringLiteral("000001 - 0a c0 d0 03 00 6d 0f  - Iniciar"));
        log.addHeader();
        log.log(TrafficDirection::Received, Loaded(FrameStart()));
        QCOMPARE(log.combined(),
                 (QStringList{"000001 - 0a c0 d0 03 00 6d 0f  - Iniciar - Enviado", ReadingHeaderLine(),
                              "000002 - 0a c0 d0 03 00 6d 0f  - Iniciar - Recebido"}));
        QVERIFY(ReadingHeaderLine().startsWith(QStringLiteral("Leitura - Inicio Origem Destino Função")));
        log.clear();
        QVERIFY(log.combined().isEmpty());
        QCOMPARE(log.log(TrafficDirection::Sent, Loaded(FrameStop()))->left(6), QStringLiteral("000001"));
    }

    void fileNames()
    {
        // The name is the prefix, then day, month, four-digit year, a dash, and hour and minute;
        // the seconds are dropped.
        const QDateTime when(QDate(2024, 3, 5), QTime(9, 7, 59));
        QCOMPARE(LogFileName(QStringLiteral("TrafegoDados-"), when),
                 QStringLiteral("TrafegoDados-05032024-0907.txt"));
        QCOMPARE(LogFileName(QStringLiteral("TrafegoPulsos-"), when),
                 QStringLiteral("TrafegoPulsos-05032024-0907.txt"));
    }

    void writeLines()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        QString error;
        // Lines are written as UTF-8, each ending with a newline. A path in a missing directory
        // fails and fills the error text.
        QVERIFY(WriteLogLines(path, {QStringLiteral("Função"), QStringLiteral("b")}, &error));
        QCOMPARE(QString::fromUtf8(ReadFile(path)), QStringLiteral("Função\nb\n"));
        QVERIFY(!WriteLogLines(dir.filePath(QStringLiteral("missing/log.txt")), {}, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTrafficLog)
#include "test_trafficlog.moc"
