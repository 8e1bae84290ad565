/*
 * Runs the record editor to insert or change a registry row and stores what it returns through the
 * data module. Deletes go through DeleteRegistryRow, which deletes only after the user confirms
 * and no evaluation uses the row.
 */
#include "registries/recordoperations.h"

#include "registries/recordeditor.h"
#include "registries/registryrules.h"
#include "store/datamodule.h"
#include "ui/messages.h"

namespace {

QString KeyColumn(const TableModel& model)
{
    // The key is always the model's first field.
    return model.fields().front().name;
}

} // namespace

bool DeleteRegistryRow(TfrmDM& dm, Table table, qint64 key, QWidget* parent,
                       const std::function<Outcome()>& erase)
{
    // The question comes before the usage check, and nothing is erased unless both pass.
    if (!ui::AskYesNo(ConfirmaExclusaoText, ui::MessageIcon::Question, parent))
        return false;
    if (dm.UsedByAvaliacoes(table, key)) {
        ui::ShowError(DeleteRefusalText(table), parent);
        return false;
    }
    const Outcome deleted = erase ? erase() : dm.DeleteRow(table, key);
    if (!deleted)
        ui::ShowError(deleted.error, parent);
    return deleted.ok;
}

RecordOperations::RecordOperations(TfrmDM& dm, Table table, TableModel& model, TRecordEditor& editor)
    : m_dm(dm), m_table(table), m_model(model), m_editor(editor)
{}

bool RecordOperations::store(const Outcome& outcome)
{
    if (!outcome)
        ui::ShowError(outcome.error, m_editor.parentWidget());
    return outcome.ok;
}

std::optional<qint64> RecordOperations::Inserir()
{
    // The key is drawn before the editor opens and returned only when the insert succeeded; a
    // cancel or a failed insert gives nothing.
    const qint64 key = m_dm.NextKey(m_table);
    m_editor.ShowRow({{KeyColumn(m_model), key}}, true);
    if (m_editor.exec() != QDialog::Accepted || !store(m_dm.InsertRow(m_table, m_editor.EditedRow())))
        return std::nullopt;
    return key;
}

bool RecordOperations::Alterar(int row)
{
    // Read before the editor runs, so the update targets the row's original key.
    const QVariant key = m_model.value(row, KeyColumn(m_model));
    m_editor.ShowRow(RowValues(m_model, row), false);
    return m_editor.exec() == QDialog::Accepted && store(m_dm.UpdateRow(m_table, key, m_editor.EditedRow()));
}

bool RecordOperations::Excluir(int row, QWidget* parent)
{
    return DeleteRegistryRow(m_dm, m_table, m_model.value(row, KeyColumn(m_model)).toLongLong(), parent);
}
