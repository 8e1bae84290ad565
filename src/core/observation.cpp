/*
 * Splits a stored Observacao at its last bar into note and index, and joins them back.
 */
#include "core/observation.h"

#include "core/format.h"

double StoredObservation::ic() const
{
    // Points become commas before parsing, so either separator is read.
    return ParseNumber(QString(index).replace(u'.', u',')).value_or(0);
}

StoredObservation SplitObservation(const QString& stored)
{
    const qsizetype bar = stored.lastIndexOf(u'|');
    if (bar < 0)
        return {stored, {}};
    return {stored.left(bar), stored.mid(bar + 1)};
}

QString JoinObservation(const QString& note, double ic)
{
    return note + u'|' + Trim(Format("%10.6f", ic));
}
