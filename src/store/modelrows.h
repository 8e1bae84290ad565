#pragma once

#include "store/fields.h"
#include "store/outcome.h"
#include "store/schema.h"

#include <QList>
#include <QSqlDatabase>
#include <QVariant>

// What each table's grid model holds and how its rows are read.

// The dataset name of the table's model ("qAvaliados", "qAvaliacoesDados").
QString ModelName(Table table);

// The model's fields: the table's columns plus its lookups and calculated fields. The evaluation
// and sample models show the columns of the browser's grids, in their order; their other columns
// are hidden but kept.
QList<FieldDef> ModelFields(Table table);

// The model's rows in its order, lookups and calculated fields filled. The stage and sample
// models read the rows of one protocol or evaluation (parent); the others read the whole table.
Outcome ReadModelRows(const QSqlDatabase& db, Table table, int parent, const QList<FieldDef>& fields,
                      QList<QVariantList>& rows);
