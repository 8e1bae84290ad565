/*
 * A registry list that hands insert, change and delete to RecordOperations, working on its own
 * editor.
 */
#include "registries/recordlist.h"

#include "registries/recordeditor.h"

TRecordList::TRecordList(TfrmDM& dm, Table table, TableModel* model, const QString& caption,
                         const char* gridName, TRecordEditor* editor, QWidget* parent)
    : TRegistryList(dm, model, caption, gridName, parent), m_operations(dm, table, *model, *editor)
{
    // Reparenting keeps the editor's window flags, so it stays a separate dialog while the list,
    // as its Qt parent, deletes it.
    editor->setParent(this, editor->windowFlags());
}

void TRecordList::InserirExecute()
{
    // A stored row re-reads the table, which starts again at the first row.
    m_operations.Inserir();
}

void TRecordList::AlterarExecute()
{
    m_operations.Alterar(currentRow());
}

void TRecordList::ExcluirExecute()
{
    const int row = currentRow();
    if (m_operations.Excluir(row, this))
        setCurrentRow(row);
}
