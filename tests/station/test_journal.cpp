// The acquisition journal on real files: written as a test runs, read back exactly, damaged ends
// dropped, unreadable journals moved aside, and the start-up recovery through the main window.

#include "endoftest/storecase.h"
#include "evaluation/acquisitionjournal.h"
#include "evaluation/journalchecks.h"
#include "evaluation/liveevaluation.h"
#include "station/journalrecovery.h"
#include "station/mainwindow.h"
#include "store/datamodule.h"
#include "store/paths.h"
#include "support/linkdevices.h"
#include "support/stricttest.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

// Registers TestFate with the meta-type system so startUpRecovers_data can use it as a data column
// and startUpRecovers can QFETCH it.
Q_DECLARE_METATYPE(TestFate)

namespace {

// A header, protocol and set-up with texts and doubles that a careless format would mangle.
struct JournalCase
{
    // Only take reads it, as the step of TempoTotal; startUpRecovers sets it to 5 and expects the
    // finished evaluation's samplingPeriod to follow the journal's samples rather than the setting
    // of 10.
    int period = 10; // T of the samples, s
    // Declared before dados on purpose: members are initialised in declaration order, and the next
    // line passes protocolo to StagedEvaluation.
    TProtocolo protocolo = RegularProtocol(u'E', QStringLiteral("km/h"), 6, 60);
    std::unique_ptr<TDados> dados = StagedEvaluation(protocolo, 0, 10, [](int) { return 0; });
    // Tab, backslash, quote, CR, LF and accented letters in one name, each of which a line-based
    // journal must keep from splitting its lines or fields if it is to read the name back equal.
    EvaluationSetup setup{QStringLiteral("JOÃO\tDA SILVA \\ \"Zé\"\r\n"), true,
                          QStringLiteral("/m/Modelo ç.xlsx")};
    // The list starts with a header row, and take adds one row per sample; the tests compare the
    // read-back heartRateLog with the whole list.
    QStringList log{QStringLiteral("SeqAmostra;VE;FC; FCMed")};

    JournalCase()
    {
        // Set after dados was built from protocolo, so the new name reaches only
        // m_case->protocolo, which is what start receives and what the read-back is compared with.
        protocolo.Nome = QStringLiteral("RAMPA\tÁ\\B");
        dados->Avaliacao = 42;
        dados->Observacao = QStringLiteral("linha 1\rlinha 2\n\ttab");
        // The milliseconds must survive the round trip as well.
        dados->Data = QDateTime(QDate(2026, 12, 16), QTime(9, 5, 7, 123));
        // 0.1 + 0.2 is 0.30000000000000004, not 0.3, so a short decimal form would not read back
        // equal.
        dados->Peso = 0.1 + 0.2;
        dados->FatorReservaLV1 = 1.0 / 3.0;
        // Negative zero compares equal to 0.0, so samplesReadBackExactly checks its sign
        // separately with signbit.
        dados->VO2Maximo = -0.0;
        dados->FCMaxPrevistaEsteira = 180;
    }

    // Sample k as a run leaves it, with doubles of every kind.
    void take(int k)
    {
        TAmostra& a = dados->Amostras[k];
        a.SeqAmostra = k;
        a.Estagio = 1 + k / 6;
        // For example, period 5 and k 3 give 15.
        a.TempoTotal = period * k;
        a.Carga = 5 + k / 7.0;
        a.VEBruto = std::sqrt(2.0) * k;
        a.VE = 20 + k / 3.0;
        // Tiny and huge magnitudes need exponent form; k is never 0 here because every caller
        // counts from 1, so the division below stays finite.
        a.VE4 = 1e-300 * k;
        a.DifVE4 = -1e300 / k;
        a.FC = quint16(100 + k);
        a.FCMed = quint16(99 + k);
        a.DifFC = qint16(-k);
        // The smallest double above 1.0: it differs from 1.0 only in the last bit, so nothing less
        // than full precision reads it back equal.
        a.PFCLimiar = std::nextafter(1.0, 2.0);
        // The header counts the latest sample, so an append made after several takes carries all
        // of them.
        dados->NumAmostras = k;
        // FC rises with k, so the latest sample is also the highest.
        dados->FCMaxAtingida = qint16(a.FC);
        dados->FCMaxAmostra = k;
        // One log row per sample, carrying the same FC as the sample.
        log << QString::number(k) + QStringLiteral(";20,3;") + QString::number(a.FC) + QStringLiteral(";0");
    }
};

// Gives an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray ReadAll(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// A failed check returns from this helper only, and the test that called it carries on.
void WriteAll(const QString& file, const QByteArray& bytes)
{
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(out.write(bytes), bytes.size());
}

// Byte offset of the start of line `index` (0 = the version line).
qsizetype LineStart(const QByteArray& bytes, int index)
{
    qsizetype at = 0;
    for (int i = 0; i < index; ++i)
        at = bytes.indexOf('\n', at) + 1;
    return at;
}

} // namespace

// Every test gets a fresh temporary root from init, with station paths installed under it; m_file
// is the journal's path in that root's config folder.
class TestJournal : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void samplesReadBackExactly();
    void damagedEnd_data();
    void damagedEnd();
    void unreadable_data();
    void unreadable();
    void missingFileIsNoJournal();
    void aNewTestSetsAnOldJournalAside();
    void failedWritesAreCaughtUp();
    void storedRowsMatchTheUninterruptedTest();

    void startUpWithoutJournal();
    void startUpMovesAnUnreadableJournalAside();
    void startUpRecovers_data();
    void startUpRecovers();
    void startUpDiscards_data();
    void startUpDiscards();
    void startUpOffersEveryKeptJournalOldestFirst();

private:
    // Writes the case's journal with `samples` samples, appended in runs of up to three.
    void writeJournal(int samples);
    // Lists the files named AvaliacaoEmCurso-* in the config folder. Tests expect none while
    // m_file still exists, so the live journal's own name must not match this pattern.
    QStringList asideFiles() const;

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<MessageRecorder> m_messages;
    // Held by pointer so that startUpOffersEveryKeptJournalOldestFirst can replace the case
    // between journals.
    std::unique_ptr<JournalCase> m_case;
    QString m_file;
};

// The order matters: the root first, then the paths under it, and m_file last, because JournalFile
// reads the config folder that InstallStationPaths has just set.
void TestJournal::init()
{
    StrictTest::init();
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(InstallStationPaths(StationPaths::underRoot(m_root->path())));
    m_messages = std::make_unique<MessageRecorder>();
    m_case = std::make_unique<JournalCase>();
    m_file = JournalFile(Paths().configFolder);
}

void TestJournal::cleanup()
{
    // Torn down in reverse order, with the temporary directory removed last, after everything that
    // may refer to files in it.
    m_case.reset();
    m_messages.reset();
    m_root.reset();
}

// start runs before any sample is taken. With 25 samples, append runs at 3, 6, …, 24 and then 25,
// nine times in all; with 2 samples it runs once, at k 2.
void TestJournal::writeJournal(int samples)
{
    AcquisitionJournal journal(m_file);
    QVERIFY(journal.start(*m_case->dados, m_case->protocolo, m_case->setup, m_case->log));
    for (int k = 1; k <= samples; ++k) {
        m_case->take(k);
        if (k % 3 == 0 || k == samples)
            QVERIFY(journal.append(*m_case->dados, m_case->log));
    }
    // Not behind means every append reached the file.
    QVERIFY(!journal.behind());
}

QStringList TestJournal::asideFiles() const
{
    // configFolder is later joined to these names with a plain +, so it carries its own trailing
    // separator.
    return QDir(Paths().configFolder).entryList({QStringLiteral("AvaliacaoEmCurso-*")}, QDir::Files);
}

void TestJournal::samplesReadBackExactly()
{
    writeJournal(25);
    auto dados = std::make_unique<TDados>();
    TProtocolo protocolo;
    JournalExtras extras;
    QCOMPARE(ReadJournal(m_file, *dados, protocolo, extras), JournalState::Read);

    // Only the header part is compared here. The samples are compared one by one below, so a
    // failure names its index.
    QCOMPARE(static_cast<const TDadosHeader&>(*dados), static_cast<const TDadosHeader&>(*m_case->dados));
    // The range also covers entries never taken, which must stay equal and untouched on both
    // sides.
    for (int k = -1; k <= MaxAmostras; ++k)
        QVERIFY2(dados->Amostras[k] == m_case->dados->Amostras[k], qPrintable(QString::number(k)));
    QVERIFY(std::signbit(dados->VO2Maximo));
    QCOMPARE(protocolo, m_case->protocolo);
    QCOMPARE(extras.setup.avaliadoNome, m_case->setup.avaliadoNome);
    QCOMPARE(extras.setup.exportarAutoExcel, true);
    QCOMPARE(extras.setup.planilhaModelo, m_case->setup.planilhaModelo);
    QCOMPARE(extras.heartRateLog, m_case->log);
    // A file that was never damaged drops no line.
    QCOMPARE(extras.droppedLines, 0);
}

void TestJournal::damagedEnd_data()
{
    // The damage is "cut:N" to chop N bytes, "cutline:N" to keep half of line N, "flip:N" to flip
    // a bit in line N, "append", or anything else to append zeros. The second column is the
    // samples expected back, the third the dropped lines.
    QTest::addColumn<QByteArray>("damage"); // what is done to the file of 6 samples
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("dropped");

    // Lines: version, C, P, L(head), then per three samples A A A L L L.
    QTest::newRow("torn last line") << QByteArray("cut:5") << 6 << 1;
    // Only the final line feed goes, yet that line is dropped: a line without its line feed counts
    // as torn.
    QTest::newRow("last line without its line feed") << QByteArray("cut:1") << 6 << 1;
    QTest::newRow("last sample torn") << QByteArray("cutline:12") << 5 << 1;
    QTest::newRow("bit flipped in the last sample") << QByteArray("flip:12") << 5 << 4;
    QTest::newRow("corrupt sample in the middle") << QByteArray("flip:5") << 1 << 11;
    QTest::newRow("garbage appended") << QByteArray("append") << 6 << 1;
    QTest::newRow("zeros after a power cut") << QByteArray("zeros") << 6 << 1;
}

void TestJournal::damagedEnd()
{
    QFETCH(QByteArray, damage);
    QFETCH(int, samples);
    QFETCH(int, dropped);
    writeJournal(6);
    QByteArray bytes = ReadAll(m_file);
    const QList<QByteArray> how = damage.split(':');
    if (how[0] == "cut") {
        bytes.chop(how[1].toInt());
    } else if (how[0] == "cutline") {
        // Keep half of that line and nothing after it.
        const qsizetype start = LineStart(bytes, how[1].toInt());
        // For example, a line that starts at byte 100 with its line feed at 160 is cut at byte
        // 130.
        bytes.truncate(start + (bytes.indexOf('\n', start) - start) / 2);
    } else if (how[0] == "flip") {
        const qsizetype start = LineStart(bytes, how[1].toInt());
        // Flips one bit 20 bytes into the line, so the line must be longer than 20 bytes.
        bytes[start + 20] = char(bytes[start + 20] ^ 0x04);
    } else if (how[0] == "append") {
        // A line shaped like a record but without a line feed.
        bytes += "0000dead A\t7\t1";
    } else {
        // Any other word, here "zeros", appends 4096 NUL bytes with no line feed.
        bytes += QByteArray(4096, '\0');
    }
    WriteAll(m_file, bytes);

    auto dados = std::make_unique<TDados>();
    TProtocolo protocolo;
    JournalExtras extras;
    // Damage after the header only shortens the journal: the read still succeeds.
    QCOMPARE(ReadJournal(m_file, *dados, protocolo, extras), JournalState::Read);
    QCOMPARE(dados->NumAmostras, samples);
    QCOMPARE(extras.droppedLines, dropped);
    for (int k = 1; k <= samples; ++k)
        QVERIFY(dados->Amostras[k] == m_case->dados->Amostras[k]);
    // The first sample after those kept is still default, so nothing of a dropped sample shows up
    // in part.
    QVERIFY(dados->Amostras[samples + 1] == TAmostra());
    QCOMPARE(protocolo, m_case->protocolo);
}

void TestJournal::unreadable_data()
{
    QTest::addColumn<QByteArray>("damage");
    QTest::newRow("empty file") << QByteArray("empty");
    QTest::newRow("another format") << QByteArray("version");
    QTest::newRow("header torn") << QByteArray("header");
    QTest::newRow("protocol corrupt") << QByteArray("protocol");
}

// Damage to the version, header or protocol line, which all come before the samples, makes the
// whole journal unreadable, unlike the damage in damagedEnd.
void TestJournal::unreadable()
{
    QFETCH(QByteArray, damage);
    writeJournal(3);
    QByteArray bytes = ReadAll(m_file);
    if (damage == "empty")
        bytes.clear();
    else if (damage == "version")
        bytes[0] = 'X';
    else if (damage == "header")
        bytes.truncate(LineStart(bytes, 1) + 30);
    else
        bytes[LineStart(bytes, 2) + 15] = char(bytes[LineStart(bytes, 2) + 15] ^ 0x01);
    WriteAll(m_file, bytes);

    auto dados = std::make_unique<TDados>();
    TProtocolo protocolo;
    JournalExtras extras;
    QCOMPARE(ReadJournal(m_file, *dados, protocolo, extras), JournalState::Unreadable);
}

void TestJournal::missingFileIsNoJournal()
{
    auto dados = std::make_unique<TDados>();
    TProtocolo protocolo;
    JournalExtras extras;
    // A file that was never written is Missing, not Unreadable, which lets start-up say nothing,
    // as startUpWithoutJournal checks.
    QCOMPARE(ReadJournal(m_file, *dados, protocolo, extras), JournalState::Missing);
}

void TestJournal::aNewTestSetsAnOldJournalAside()
{
    writeJournal(2);
    const QByteArray old = ReadAll(m_file);
    AcquisitionJournal next(m_file);
    // Starting over an existing journal moves the old file aside, byte for byte, before writing
    // the new one.
    QVERIFY(next.start(*m_case->dados, m_case->protocolo, m_case->setup, m_case->log));
    const QStringList aside = asideFiles();
    QCOMPARE(aside.size(), 1);
    QVERIFY(aside.first().startsWith(QStringLiteral("AvaliacaoEmCurso-anterior-")));
    QCOMPARE(ReadAll(Paths().configFolder + aside.first()), old);
    // The new journal holds only what start wrote, while the old one also held two samples.
    QVERIFY(ReadAll(m_file).size() < old.size());
}

void TestJournal::failedWritesAreCaughtUp()
{
    FullDisk disk;
    QVERIFY(disk.isValid());
    const QString file = disk.filePath(QStringLiteral("AvaliacaoEmCurso.diario"));
    AcquisitionJournal journal(file);
    QVERIFY(journal.start(*m_case->dados, m_case->protocolo, m_case->setup, m_case->log));
    int k = 0;
    // The first three samples go in one append each, while the disk still has room.
    while (k < 3) {
        m_case->take(++k);
        QVERIFY(journal.append(*m_case->dados, m_case->log));
    }
    QVERIFY(disk.fill());
    // What still fits on the disk goes; then a write fails, perhaps half done.
    do
        m_case->take(++k);
    while (journal.append(*m_case->dados, m_case->log) && k < 40);
    QVERIFY(journal.behind());
    const int onDisk = journal.samplesOnDisk();
    // Only the refused sample is missing; whatever part of it the failed write left does not
    // count.
    QCOMPARE(onDisk, k - 1);
    QCOMPARE(journal.problem(), FullDiskProblem(disk));
    // Tried again at the next sample, refused again, the test going on meanwhile.
    m_case->take(++k);
    QVERIFY(!journal.append(*m_case->dados, m_case->log));
    QCOMPARE(journal.samplesOnDisk(), onDisk);
    {
        // A crash now would recover the samples before.
        const JournalReadBack now(file);
        QCOMPARE(now.state, JournalState::Read);
        // The reader drops the torn tail of the failed write, as in damagedEnd.
        QCOMPARE(now.dados->NumAmostras, onDisk);
    }

    // The disk takes the journal again: the samples it missed are in it too, nothing torn between.
    disk.release();
    m_case->take(++k);
    // This one append writes every sample missed since the refusals, so the count on disk jumps to
    // k.
    QVERIFY(journal.append(*m_case->dados, m_case->log));
    QVERIFY(!journal.behind());
    QCOMPARE(journal.samplesOnDisk(), k);
    m_case->take(++k);
    QVERIFY(journal.append(*m_case->dados, m_case->log));
    // Waits for the journal's disk work to finish before behind is checked and the file is read.
    journal.waitForDisk();
    QVERIFY(!journal.behind());

    const JournalReadBack read(file);
    QCOMPARE(read.state, JournalState::Read);
    QCOMPARE(read.dados->NumAmostras, k);
    // No dropped line means no torn piece of a refused write is left between records.
    QCOMPARE(read.extras.droppedLines, 0);
    QCOMPARE(static_cast<const TDadosHeader&>(*read.dados), static_cast<const TDadosHeader&>(*m_case->dados));
    for (int j = 1; j <= k; ++j)
        QVERIFY(read.dados->Amostras[j] == m_case->dados->Amostras[j]);
    QCOMPARE(read.extras.heartRateLog, m_case->log);
    // The journal is the only file on that disk: nothing else is left beside it.
    QCOMPARE(disk.contents().keys(), QStringList{QFileInfo(file).fileName()});
}

void TestJournal::storedRowsMatchTheUninterruptedTest()
{
    // The same test stored at its end in one database, and from its journal in another.
    TProtocolo protocolo = RegularProtocol(u'E', QStringLiteral("km/h"), 9, 60);
    protocolo.Protocolo = 4;
    auto dados = StagedEvaluation(protocolo, 54, 10, RisingTo170);
    dados->Avaliacao = 7;
    EvaluationSetup setup{QStringLiteral("ANA"), false, QString()};
    const QStringList log{QStringLiteral("SeqAmostra;VE;FC; FCMed")};
    {
        // The journal starts with no samples, and the count is then restored, so that one append
        // writes them all.
        const int samples = dados->NumAmostras;
        dados->NumAmostras = 0;
        AcquisitionJournal journal(m_file);
        QVERIFY(journal.start(*dados, protocolo, setup, log));
        dados->NumAmostras = samples;
        // Leaving this scope ends the journal before the file is read back.
        QVERIFY(journal.append(*dados, log));
    }

    StoreSettings settings;
    settings.samplingPeriod = 10;
    ReviewStore direct;
    QVERIFY(direct.store.dm.SaveProtocolo(protocolo, true));
    direct.messages.expect(QStringLiteral("Avaliação 7 foi salva com sucesso!"));
    QCOMPARE(StoreEvaluation(*dados, protocolo, settings, direct.services), StoreResult::Stored);

    auto recovered = std::make_unique<TDados>();
    TProtocolo recoveredProtocol;
    JournalExtras extras;
    QCOMPARE(ReadJournal(m_file, *recovered, recoveredProtocol, extras), JournalState::Read);
    ReviewStore fromJournal;
    QVERIFY(fromJournal.store.dm.SaveProtocolo(recoveredProtocol, true));
    fromJournal.messages.expect(QStringLiteral("Avaliação 7 foi salva com sucesso!"));
    QCOMPARE(StoreEvaluation(*recovered, recoveredProtocol, settings, fromJournal.services),
             StoreResult::Stored);

    const QVariantList expected = direct.snapshot(7);
    // The size guard makes an empty snapshot fail, instead of matching another empty one.
    QVERIFY(expected.size() > 54 * 30);
    QCOMPARE(fromJournal.snapshot(7), expected);
}

void TestJournal::startUpWithoutJournal()
{
    station::TfrmPrincipal window(NoPorts());
    QVERIFY(window.started());
    // With no journal file, recovery shows no message at all.
    RecoverInterruptedTest(window);
    QVERIFY(m_messages->messages().isEmpty());
}

void TestJournal::startUpMovesAnUnreadableJournalAside()
{
    // Content that is not a journal is set aside under the "ilegivel" prefix, with its bytes
    // unchanged.
    WriteAll(m_file, "not a journal\n");
    station::TfrmPrincipal window(NoPorts());
    RecoverInterruptedTest(window);
    QVERIFY(!QFile::exists(m_file));
    const QStringList aside = asideFiles();
    QCOMPARE(aside.size(), 1);
    QVERIFY(aside.first().startsWith(QStringLiteral("AvaliacaoEmCurso-ilegivel-")));
    QCOMPARE(ReadAll(Paths().configFolder + aside.first()), QByteArray("not a journal\n"));
    QCOMPARE(m_messages->messages().size(), 1);
    QCOMPARE(m_messages->messages().first().icon, ui::MessageIcon::Error);
    // The error text names the set-aside file.
    QVERIFY(m_messages->takeText().contains(aside.first()));
}

void TestJournal::startUpRecovers_data()
{
    QTest::addColumn<TestFate>("fate"); // what the end of test answers
    QTest::addColumn<int>("period");    // T the samples were taken with; the setting says 10
    QTest::addColumn<int>("samples");
    QTest::newRow("stored") << TestFate::Stored << 10 << 8;
    QTest::newRow("discarded by the evaluator") << TestFate::Discarded << 10 << 8;
    // Kept is what the end of test answers when the store fails; the journal must then stay in
    // place.
    QTest::newRow("store failed") << TestFate::Kept << 10 << 8;
    QTest::newRow("taken at T 5") << TestFate::Stored << 5 << 8;
    // The edge case of a journal with a single sample.
    QTest::newRow("one sample at T 5") << TestFate::Stored << 5 << 1;
}

void TestJournal::startUpRecovers()
{
    QFETCH(TestFate, fate);
    QFETCH(int, period);
    QFETCH(int, samples);
    // Set before writeJournal, because take reads it.
    m_case->period = period;
    writeJournal(samples);
    const QByteArray written = ReadAll(m_file);
    station::TfrmPrincipal window(NoPorts());
    int handedOn = 0;
    window.setEndOfTest([&](const FinishedEvaluation& finished) {
        // Counted before the checks, so a failed check still counts the call.
        ++handedOn;
        // The checks run in their own lambda, so a failing QCOMPARE returns from that lambda only,
        // and fate is still returned.
        [&] {
            QCOMPARE(finished.dados.NumAmostras, samples);
            // The finished evaluation refers to the window's own dados.
            QCOMPARE(&finished.dados, &window.dados());
            QVERIFY(finished.dados.Amostras[samples] == m_case->dados->Amostras[samples]);
            QCOMPARE(finished.protocolo, m_case->protocolo);
            QCOMPARE(finished.setup.avaliadoNome, m_case->setup.avaliadoNome);
            QCOMPARE(finished.heartRateLog, m_case->log);
            // The threshold dialog's pointer and the store take the period of the samples.
            QCOMPARE(finished.samplingPeriod, period);
            QCOMPARE(finished.journal, m_file);
        }();
        return fate;
    });
    // Yes to the question of whether to recover.
    m_messages->answerNext(ui::MessageButton::Yes);
    RecoverInterruptedTest(window);

    QCOMPARE(handedOn, 1);
    QCOMPARE(m_messages->messages().size(), 1);
    const ui::Message& question = m_messages->messages().first();
    QCOMPARE(question.caption, QStringLiteral("Aerion"));
    QCOMPARE(question.icon, ui::MessageIcon::Question);
    // "Avaliação: 42\r" includes the CR, so the number must end its line of the message.
    for (const QString& part :
         {QStringLiteral("Avaliação: 42\r"), QStringLiteral("Data: 16/12/2026 09:05"),
          QStringLiteral("Amostras coletadas: %1").arg(samples), QStringLiteral("JOÃO")})
        QVERIFY2(question.text.contains(part), qPrintable(part));
    // A failed store keeps the journal for the next start; a discarded test's is set aside.
    QCOMPARE(QFile::exists(m_file), fate == TestFate::Kept);
    const QStringList aside = asideFiles();
    QCOMPARE(aside.size(), fate == TestFate::Discarded ? 1 : 0);
    if (fate == TestFate::Discarded) {
        QVERIFY(aside.first().startsWith(QStringLiteral("AvaliacaoEmCurso-descartado-")));
        QCOMPARE(ReadAll(Paths().configFolder + aside.first()), written);
    }
}

void TestJournal::startUpDiscards_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed") << true;
    QTest::newRow("not confirmed") << false;
}

void TestJournal::startUpDiscards()
{
    QFETCH(bool, confirmed);
    writeJournal(4);
    const QByteArray written = ReadAll(m_file);
    station::TfrmPrincipal window(NoPorts());
    bool handedOn = false;
    window.setEndOfTest([&](const FinishedEvaluation&) {
        handedOn = true;
        return TestFate::Stored;
    });
    // No to recovery, then the answer to the confirmation that follows.
    m_messages->answerNext(ui::MessageButton::No);
    m_messages->answerNext(confirmed ? ui::MessageButton::Yes : ui::MessageButton::No);
    RecoverInterruptedTest(window);

    QVERIFY(!handedOn);
    QCOMPARE(m_messages->messages().size(), 2);
    QCOMPARE(m_messages->takeText(),
             QStringLiteral("As 4 amostras da avaliação 42 serão perdidas.\rConfirma?"));
    // The confirmation defaults to No, so losing the samples needs an explicit Yes.
    QCOMPARE(m_messages->messages().last().defaultButton, ui::MessageButton::No);
    // Declining leaves the window with no samples loaded.
    QCOMPARE(window.dados().NumAmostras, 0);
    QCOMPARE(QFile::exists(m_file), !confirmed);
    const QStringList aside = asideFiles();
    QCOMPARE(aside.size(), confirmed ? 1 : 0);
    if (confirmed) {
        QVERIFY(aside.first().startsWith(QStringLiteral("AvaliacaoEmCurso-descartado-")));
        QCOMPARE(ReadAll(Paths().configFolder + aside.first()), written);
    }
}

// Journals are offered in the order of their evaluation's date, not of the time in their set-aside
// names: the second journal written has the earlier date but the later name.
void TestJournal::startUpOffersEveryKeptJournalOldestFirst()
{
    // Three tests never stored. The first two were both numbered 42 (a failed store leaves its
    // number to the next test, which sets the journal aside as it starts); the test of the 12th
    // was set aside before the one of the 10th.
    const QString folder = Paths().configFolder;
    // Each call writes a fresh case's journal to m_file and renames it, unless asName is empty, in
    // which case it stays as the live journal.
    const auto keep = [&](int avaliacao, QDate day, const QString& asName) {
        m_case = std::make_unique<JournalCase>();
        m_case->dados->Avaliacao = avaliacao;
        m_case->dados->Data = QDateTime(day, QTime(9, 0));
        writeJournal(2);
        if (!asName.isEmpty())
            QVERIFY(QFile::rename(m_file, folder + asName));
    };
    keep(42, QDate(2026, 12, 12), QStringLiteral("AvaliacaoEmCurso-anterior-20261212-100000.diario"));
    keep(42, QDate(2026, 12, 10), QStringLiteral("AvaliacaoEmCurso-anterior-20261212-110000.diario"));
    // A journal the evaluator set aside on purpose, as the "descartado" prefix shows; it is not
    // offered.
    keep(42, QDate(2026, 12, 8), QStringLiteral("AvaliacaoEmCurso-descartado-20261212-120000.diario"));
    // Left in place as the live journal.
    keep(43, QDate(2026, 12, 14), QString());
    WriteAll(folder + QStringLiteral("AvaliacaoEmCurso-ilegivel-20261212-130000.diario"), "not a journal\n");

    station::TfrmPrincipal window(NoPorts());
    // An evaluation stored since holds number 42.
    QVERIFY(window.dataModule().InsertRow(Table::Avaliacoes, {{QStringLiteral("Avaliacao"), 42}}));
    QList<QPair<int, QDate>> stored;
    window.setEndOfTest([&](const FinishedEvaluation& finished) {
        stored.append({finished.dados.Avaliacao, finished.dados.Data.date()});
        window.dataModule().InsertRow(Table::Avaliacoes,
                                      {{QStringLiteral("Avaliacao"), finished.dados.Avaliacao}});
        return TestFate::Stored;
    });
    // Three offers are expected: the two "anterior" journals and the live one.
    for (int offered = 0; offered < 3; ++offered)
        m_messages->answerNext(ui::MessageButton::Yes); // "Deseja recuperar esta avaliação?"
    RecoverInterruptedTest(window);

    QCOMPARE(stored, (QList<QPair<int, QDate>>{
                         {43, QDate(2026, 12, 10)}, {44, QDate(2026, 12, 12)}, {45, QDate(2026, 12, 14)}}));
    QCOMPARE(m_messages->messages().size(), 3);
    QVERIFY2(m_messages->messages().first().text.contains(QStringLiteral(
                 "Avaliação: 42 (será salva como Avaliação 43, pois o número 42 já foi usado)")),
             qPrintable(m_messages->messages().first().text));
    // Recovered journals, the live one included, are removed; the discarded and unreadable files
    // stay.
    QCOMPARE(QDir(folder).entryList({QStringLiteral("*.diario")}, QDir::Files),
             (QStringList{QStringLiteral("AvaliacaoEmCurso-descartado-20261212-120000.diario"),
                          QStringLiteral("AvaliacaoEmCurso-ilegivel-20261212-130000.diario")}));
}

QTEST_MAIN(TestJournal)
#include "test_journal.moc"
