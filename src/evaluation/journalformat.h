#pragma once

#include "core/records.h"
#include "evaluation/rundialogs.h"

#include <QByteArray>
#include <QStringList>

// The acquisition journal's text: a version line, then one record a line, "<CRC-32 of the
// payload, 8 hex digits> <payload>". The payload is a tag and tab-separated fields:
//   C  the TDados header as collecting starts, then the set-up (person's name, export, template)
//   P  the protocol, then the fields of its stages 1 to NumEstagios
//   L  one line of the heart-rate log
//   A  a sample: its number, every TAmostra field, then FCMaxAtingida and FCMaxAmostra as they
//      stand after it (the only header values a sample moves)
// Doubles are written in their shortest exact form and read back bit for bit; texts escape '\',
// tab, line feed and carriage return. Writing and reading share one table of fields per record.

// The version line, the header and the protocol: how every journal begins.
QByteArray JournalStartRecords(const TDados& dados, const TProtocolo& protocolo,
                               const EvaluationSetup& setup);
// Sample k, with the header values it moved as dados holds them now.
QByteArray JournalSampleRecord(const TDados& dados, int k);
// One line of the heart-rate log.
QByteArray JournalLogRecord(const QString& line);
// A record line of any payload: its checksum, the payload and the line feed.
QByteArray JournalRecord(const QByteArray& payload);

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

// Reads a journal's bytes into dados (cleared first; NumAmostras = the samples read) and
// protocolo: Read or Unreadable. Only lines that end in a line feed count (a torn tail is dropped);
// a record whose checksum or fields are wrong, or a sample out of sequence, ends the reading:
// what comes before it is kept, it and everything after it are dropped.
JournalState ParseJournal(const QByteArray& bytes, TDados& dados, TProtocolo& protocolo,
                          JournalExtras& extras);
// Reads a journal file (see ParseJournal): Missing when there is no file.
JournalState ReadJournal(const QString& file, TDados& dados, TProtocolo& protocolo, JournalExtras& extras);
