/*
 * Builds the protocol list over the protocol query, with one protocol editor owned by the list,
 * and overrides inserting, changing and deleting. Inserting and changing run the editor modally
 * and then select the protocol's key. Deleting runs under a progress display sized by the
 * protocol's stage count.
 */
#include "registries/frmcadprotocolos.h"

#include "registries/frmnovoprotocolo.h"
#include "registries/recordoperations.h"
#include "store/datamodule.h"
#include "store/progress.h"

TfrmCadProtocolos::TfrmCadProtocolos(TfrmDM& dm, QWidget* parent)
    : TRegistryList(dm, dm.qProtocolos(), QStringLiteral("Cadastro de Protocolos"), "dbProtocolos", parent),
      m_editor(new TfrmNovoProtocolo(dm, this))
{
    setObjectName(QStringLiteral("frmCadProtocolos"));
}

void TfrmCadProtocolos::InserirExecute()
{
    m_editor->OpenNew();
    if (m_editor->exec() == QDialog::Accepted)
        selectKey(m_editor->protocolo().Protocolo);
}

void TfrmCadProtocolos::AlterarExecute()
{
    const std::optional<qint64> key = currentKey();
    // A protocol that OpenChange cannot load leaves the list as it was, without opening the
    // editor.
    if (!key || !m_editor->OpenChange(static_cast<int>(*key)))
        return;
    // Saving or not, the list stays on the protocol.
    m_editor->exec();
    selectKey(*key);
}

void TfrmCadProtocolos::ExcluirExecute()
{
    const int row = currentRow();
    const std::optional<qint64> key = currentKey();
    if (!key || *key <= 0)
        return;
    // The stage count read here sets the number of progress steps for the delete.
    const int stages = model().value(row, QStringLiteral("NumEstagios")).toInt();
    const auto erase = [this, key, stages] {
        return WithProgress(dm().progress(), QStringLiteral("Excluindo..."), stages,
                            [this, key] { return dm().DeleteRow(Table::Protocolos, *key); });
    };
    if (DeleteRegistryRow(dm(), Table::Protocolos, *key, this, erase))
        setCurrentRow(row);
}
