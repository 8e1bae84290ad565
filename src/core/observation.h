#pragma once

#include <QString>

// An evaluation's stored Observacao: the evaluator's note, "|" and the calibration index in force
// for the test, with six decimals ("PA 12|0,027000"). The index is what follows the LAST "|": it
// never holds one, so a "|" typed in the note stays in the note. A text without "|" is all note.
struct StoredObservation
{
    QString note;
    QString index; // as recorded; empty when there is none

    // The recorded index as a number (a point as its separator too, as stations whose locale used
    // it wrote it); 0 when there is none or it is not a number.
    double ic() const;
};

StoredObservation SplitObservation(const QString& stored);

// The field as stored: the note, "|" and the index with six decimals.
QString JoinObservation(const QString& note, double ic);
