#pragma once

#include "store/outcome.h"
#include "store/schema.h"

#include <functional>
#include <optional>

class QWidget;
class TRecordEditor;
class TableModel;
class TfrmDM;

// Deleting a registry row: asks "Confirma a exclusão?", refuses with the table's text while an
// evaluation refers to the row, and otherwise deletes it (through erase when given, else through
// the data module). True when the row was deleted; a failed delete shows the data module's error.
bool DeleteRegistryRow(TfrmDM& dm, Table table, qint64 key, QWidget* parent,
                       const std::function<Outcome()>& erase = {});

// Insert, change and delete of a registry whose rows are edited in a record editor (persons,
// groups, evaluators): the editor shows the row, and a confirmed editor's row is stored.
class RecordOperations
{
public:
    RecordOperations(TfrmDM& dm, Table table, TableModel& model, TRecordEditor& editor);

    // A new row numbered after the last; its key when it was stored.
    std::optional<qint64> Inserir();
    // Changes the row; true when the change was stored.
    bool Alterar(int row);
    bool Excluir(int row, QWidget* parent);

private:
    bool store(const Outcome& outcome);

    TfrmDM& m_dm;
    Table m_table;
    TableModel& m_model;
    TRecordEditor& m_editor;
};
