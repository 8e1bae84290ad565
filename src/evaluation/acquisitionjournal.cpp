/*
 * Keeps a running test's journal file in step with the samples taken. start sets any earlier
 * journal aside and writes the opening records through a scratch-file replace. append then adds
 * only the records that are new since the last call, and settle removes, sets aside or leaves the
 * file when the test ends. m_content mirrors the whole file, so after a write or flush failure
 * (m_behind) the next append writes it whole rather than appending after a possibly torn tail.
 * DiskSync flushes on its own thread, and its failures are collected through takeFailure in append
 * and waitForDisk.
 */
#include "evaluation/acquisitionjournal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <utility>

namespace {

const QString JournalName = QStringLiteral("AvaliacaoEmCurso");
const QString JournalSuffix = QStringLiteral(".diario");
// Where the whole journal is written before it replaces the file.
const QString ScratchSuffix = QStringLiteral(".novo");

} // namespace

QString JournalFile(const QString& configFolder)
{
    // configFolder must already end in '/', since nothing is put between it and the name.
    return configFolder + JournalName + JournalSuffix;
}

bool SettleJournal(const QString& file, TestFate fate)
{
    // Stored and Kept return true whatever became of the file; only a set-aside that could not
    // rename reports false.
    switch (fate) {
    case TestFate::Stored:
        QFile::remove(file);
        break;
    case TestFate::Discarded:
        return !MoveJournalAside(file, QStringLiteral("descartado")).isEmpty();
    case TestFate::Kept:
        break;
    }
    return true;
}

AcquisitionJournal::AcquisitionJournal(QString file) : m_file(std::move(file)), m_sync(m_file) {}

AcquisitionJournal::~AcquisitionJournal()
{
    // Waits for every requested flush to run, so records appended just before destruction still
    // reach the disk.
    close();
}

void AcquisitionJournal::close()
{
    m_sync.finish();
    m_out.close();
}

bool AcquisitionJournal::start(const TDados& dados, const TProtocolo& protocolo, const EvaluationSetup& setup,
                               const QStringList& heartRateLog)
{
    // Reusing the object for a new test first waits out the old test's flushes and drops its
    // descriptor.
    close();
    // The counts start at what the opening records cover, so the first append adds only samples
    // past dados.NumAmostras and log lines past heartRateLog's size.
    m_samples = dados.NumAmostras;
    m_logLines = heartRateLog.size();
    m_samplesOnDisk = 0;
    m_behind = false;
    m_problem.clear();
    // A journal the evaluator chose to keep at start-up is set aside, never overwritten.
    m_owned = !QFile::exists(m_file) || !MoveJournalAside(m_file, QStringLiteral("anterior")).isEmpty();
    if (!m_owned) {
        m_problem = QStringLiteral("o diário anterior não pôde ser renomeado");
        return false;
    }
    // m_content is built before the write, so a failed write leaves it ready for the next append
    // to write whole.
    m_content = JournalStartRecords(dados, protocolo, setup);
    for (const QString& line : heartRateLog)
        m_content += JournalLogRecord(line);
    // The start is on the disk before the test's clock runs.
    if (!rewrite())
        return false;
    // Unlike append, start waits for the fsync; a failed flush sets m_behind and makes start
    // return false.
    waitForDisk();
    return !m_behind;
}

bool AcquisitionJournal::append(const TDados& dados, const QStringList& heartRateLog)
{
    // A test that could not set the earlier journal aside writes nothing, so that file is never
    // touched.
    if (!m_owned)
        return false;
    // What a failed flush held may never reach the disk: the file is written whole again.
    if (const int error = m_sync.takeFailure())
        fail(error);
    // With nothing new there is no write: called twice with the same 12 samples, the second call
    // returns true unless the journal is behind.
    if (dados.NumAmostras <= m_samples && heartRateLog.size() <= m_logLines)
        return !m_behind;
    QByteArray records;
    // Samples are numbered from 1: with 12 journaled and 14 taken, samples 13 and 14 are added.
    for (int k = m_samples + 1; k <= dados.NumAmostras; ++k)
        records += JournalSampleRecord(dados, k);
    for (qsizetype i = m_logLines; i < heartRateLog.size(); ++i)
        records += JournalLogRecord(heartRateLog[i]);
    m_content += records;
    // max keeps the counts from going back if a call passes fewer samples or lines than an earlier
    // one.
    m_samples = std::max(m_samples, dados.NumAmostras);
    m_logLines = std::max(m_logLines, heartRateLog.size());
    // While behind, new records are not appended after what may be a torn record; the whole
    // content replaces the file instead, and success clears behind.
    if (m_behind)
        return rewrite();
    // On a failed append, m_samplesOnDisk keeps its old count.
    if (const int error = m_out.append(records)) {
        fail(error);
        return false;
    }
    m_samplesOnDisk = m_samples;
    // false: the file was only appended to, so its folder entry needs no flush.
    m_sync.request(m_out, false);
    return true;
}

bool AcquisitionJournal::rewrite()
{
    // The scratch file is renamed over the journal, so the file holds either its old content or
    // all of m_content.
    if (const int error = m_out.replace(m_file, m_file + ScratchSuffix, m_content)) {
        fail(error);
        return false;
    }
    m_behind = false;
    m_problem.clear();
    m_samplesOnDisk = m_samples;
    // true: the rename made a new folder entry, which must be flushed as well to survive a power
    // cut.
    m_sync.request(m_out, true);
    return true;
}

void AcquisitionJournal::fail(int error)
{
    m_behind = true;
    m_problem = WriteProblem(error);
}

void AcquisitionJournal::waitForDisk()
{
    m_sync.finish();
    // A failure found here marks the journal behind, so the next append writes it whole.
    if (const int error = m_sync.takeFailure())
        fail(error);
}

void AcquisitionJournal::settle(TestFate fate)
{
    close();
    // A file this test could not own belongs to an earlier test and is left as it is.
    if (m_owned)
        SettleJournal(m_file, fate);
    // Cleared so that a second settle leaves the file alone.
    m_owned = false;
}

QString MoveJournalAside(const QString& file, const QString& reason)
{
    // Named after the journal whatever name it had, so that a kept journal set aside again is
    // known by its last reason alone.
    const QString stem = QFileInfo(file).absolutePath() + u'/' + JournalName + u'-' + reason + u'-' +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem + JournalSuffix;
    // When the name is taken, for example by two moves in the same second, "-2", then "-3" and so
    // on is added before the suffix.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stem + u'-' + QString::number(n) + JournalSuffix;
    // Empty on failure, which SettleJournal and start read as the journal still in place.
    return QFile::rename(file, aside) ? aside : QString();
}

QStringList KeptJournals(const QString& configFolder)
{
    QStringList files;
    // The current journal goes first, so stable_sort keeps it ahead of set-aside journals that
    // carry the same date.
    if (QFileInfo::exists(JournalFile(configFolder)))
        files << JournalFile(configFolder);
    const QDir folder(configFolder);
    // Only journals set aside as "anterior" match; "descartado" ones are never listed.
    for (const QString& name : folder.entryList({JournalName + QStringLiteral("-anterior-*") + JournalSuffix},
                                                QDir::Files, QDir::Name))
        files << folder.filePath(name);

    QList<std::pair<QDateTime, QString>> dated;
    // One TDados, allocated once, is filled in turn by each ReadJournal; only its date is kept.
    auto dados = std::make_unique<TDados>();
    for (const QString& file : files) {
        TProtocolo protocolo;
        JournalExtras extras;
        const bool read = ReadJournal(file, *dados, protocolo, extras) == JournalState::Read;
        // A journal that does not read gets an invalid date, so it sorts ahead of all dated ones.
        dated.append({read ? dados->Data : QDateTime(), file});
    }
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) {
        // An invalid date (unreadable) sorts first.
        return a.first.isValid() != b.first.isValid() ? !a.first.isValid() : a.first < b.first;
    });
    QStringList oldestFirst;
    for (const auto& [date, file] : dated)
        oldestFirst << file;
    return oldestFirst;
}
