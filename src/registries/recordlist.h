#pragma once

#include "registries/recordoperations.h"
#include "registries/registrylist.h"

class TRecordEditor;

// A registry list whose rows are edited in a record editor (persons, groups). The list owns its
// editor for as long as it is open.
class TRecordList : public TRegistryList
{
    Q_OBJECT
protected:
    // Takes the editor over.
    TRecordList(TfrmDM& dm, Table table, TableModel* model, const QString& caption, const char* gridName,
                TRecordEditor* editor, QWidget* parent);

    void InserirExecute() override;
    void AlterarExecute() override;
    void ExcluirExecute() override;

private:
    RecordOperations m_operations;
};
