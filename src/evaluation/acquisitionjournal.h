#pragma once

#include "evaluation/durablefile.h"
#include "evaluation/journalformat.h"

#include <QString>
#include <QStringList>

// The acquisition journal: while a test runs, its header, protocol and every completed sample go to
// a file in the configuration folder (text, see journalformat.h), each record flushed to the disk,
// so that a crash, a killed process or a power cut loses no sample already taken. The next start
// offers to store it.

// The journal's file in a configuration folder (ending in '/').
QString JournalFile(const QString& configFolder);

// What became of a finished test, and so of its journal.
enum class TestFate {
    Stored,    // stored, or nothing to store: the journal goes
    Discarded, // discarded by the evaluator: the journal is set aside ("descartado"), never deleted
    Kept,      // not stored (the store failed): the journal stays and is offered at the next start
};

// Removes the journal, sets it aside or leaves it, as the test's fate says; false when it could
// not be set aside.
bool SettleJournal(const QString& file, TestFate fate);

class AcquisitionJournal
{
public:
    explicit AcquisitionJournal(QString file);
    ~AcquisitionJournal();

    // Sets a journal already there aside ("anterior"; one that cannot be renamed is never
    // overwritten, and this test then keeps none), then writes the version line, the header, the
    // protocol and the heart-rate log so far, and returns once they are on the disk. False when they
    // are not: the journal is then behind (see append).
    bool start(const TDados& dados, const TProtocolo& protocolo, const EvaluationSetup& setup,
               const QStringList& heartRateLog);
    // Journals the samples completed since the last call and the log lines added since: one write
    // handed to the system at once (a killed station loses nothing of it) and flushed to the disk
    // (fsync) on a thread of the journal's own, so the caller never waits for the disk.
    // When a write or a flush fails the journal is behind: at each new sample the whole journal is
    // written again under a scratch name and renamed over the file, so no sample is missing from it
    // (a gap would misnumber the samples after it) and nothing follows a torn record.
    // True when everything so far is with the system.
    bool append(const TDados& dados, const QStringList& heartRateLog);
    // Whether the file is this test's own: a journal there before could be set aside.
    bool owned() const { return m_owned; }
    // Whether samples of this test are missing from the file (or the test keeps no journal).
    bool behind() const { return m_behind || !m_owned; }
    // The samples the file holds, from the first on.
    int samplesOnDisk() const { return m_samplesOnDisk; }
    // Why the journal is behind, in the evaluator's words ("o disco está cheio").
    const QString& problem() const { return m_problem; }
    // Returns once everything appended so far is on the disk (or has failed to get there).
    void waitForDisk();
    // Closes the journal, then settles its file (SettleJournal) when it is this test's own.
    void settle(TestFate fate);

private:
    // Writes the whole journal under a scratch name and renames it over the file.
    bool rewrite();
    // The journal is behind because of `error` (errno).
    void fail(int error);
    void close();

    QString m_file;
    DiskSync m_sync;
    DurableFile m_out;
    QByteArray m_content; // the whole journal as the file should hold it
    int m_samples = 0;    // samples and log lines in m_content
    qsizetype m_logLines = 0;
    int m_samplesOnDisk = 0;
    bool m_owned = false; // the file is this test's (a journal there before was set aside)
    bool m_behind = false;
    QString m_problem;
};

// Renames the journal beside itself as "AvaliacaoEmCurso-<reason>-<yyyyMMdd-HHmmss>.diario" (a
// number is added when that name is taken); the new path, empty when it could not be renamed.
QString MoveJournalAside(const QString& file, const QString& reason);

// The journals of tests not yet stored in a configuration folder: "AvaliacaoEmCurso.diario" and
// those a later test set aside as "anterior", the oldest test first (by the date in its header;
// unreadable ones first). Journals set aside as discarded or unreadable are not among them.
QStringList KeptJournals(const QString& configFolder);
