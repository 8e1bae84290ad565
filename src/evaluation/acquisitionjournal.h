#pragma once

#include "core/records.h"
#include "evaluation/rundialogs.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>

// The acquisition journal: while a test runs, its header, protocol and every completed sample go to
// a file in the configuration folder, each record flushed to the disk, so that a crash, a killed
// process or a power cut loses no sample already taken. The next start offers to store it.
//
// The file is text: a version line, then one record a line, "<CRC-32 of the payload, 8 hex
// digits> <payload>". The payload is a tag and tab-separated fields:
//   C  the TDados header as collecting starts, then the set-up (person's name, export, template)
//   P  the protocol, then the fields of its stages 1 to NumEstagios
//   L  one line of the heart-rate log
//   A  a sample: its number, every TAmostra field, then FCMaxAtingida and FCMaxAmostra as they
//      stand after it (the only header values a sample moves)
// Doubles are written in their shortest exact form and read back bit for bit; texts escape '\',
// tab, line feed and carriage return.

// The journal's file in a configuration folder (ending in '/').
QString JournalFile(const QString& configFolder);

class DiskSync;

class AcquisitionJournal
{
public:
    explicit AcquisitionJournal(QString file);
    ~AcquisitionJournal();

    // Writes the version line, the header, the protocol and the heart-rate log so far; a journal
    // already there is first renamed aside as "anterior" (MoveJournalAside). False when the file
    // cannot be written.
    bool start(const TDados& dados, const TProtocolo& protocolo, const EvaluationSetup& setup,
               const QStringList& heartRateLog);
    // Appends the samples completed since the last call and the log lines added since, in one
    // write handed to the system at once (a killed station loses nothing of it) and flushed to
    // the disk on a thread of the journal's own (fsync), so the caller never waits for the disk.
    // After a failure, of the write or of an earlier flush, nothing more is written (a gap would
    // misnumber the samples after it); failed() says so.
    bool append(const TDados& dados, const QStringList& heartRateLog);
    bool failed() const { return m_failed; }
    // Returns once everything appended so far is on the disk.
    void waitForDisk();
    // Closes and deletes the file: the test is stored or discarded.
    void remove();

private:
    bool write(const QByteArray& records);

    QString m_file;
    QFile m_out;
    std::unique_ptr<DiskSync> m_sync;
    int m_samples = 0;
    qsizetype m_logLines = 0;
    bool m_failed = false;
};

// What a journal holds besides TDados and TProtocolo.
struct JournalExtras
{
    EvaluationSetup setup;
    QStringList heartRateLog;
    int droppedLines = 0; // torn or corrupt lines at the end, and every line after a corrupt one
};

enum class JournalState {
    Missing,    // no journal: the last test ended normally
    Read,       // header, protocol and samples up to the first damaged record
    Unreadable, // no valid version line, header or protocol
};

// Reads a journal into dados (cleared first; NumAmostras = the samples read) and protocolo. A
// record whose checksum or fields are wrong, or a sample out of sequence, ends the reading: what
// comes before it is kept, it and everything after it are dropped.
JournalState ReadJournal(const QString& file, TDados& dados, TProtocolo& protocolo, JournalExtras& extras);

// Renames the journal beside itself as "<name>-<reason>-<yyyyMMdd-HHmmss>.<suffix>" (a number is
// added when that name is taken); the new path, empty when it could not be renamed.
QString MoveJournalAside(const QString& file, const QString& reason);
