#pragma once

#include "registries/registrylist.h"

class TfrmNovoProtocolo;

// The protocol list "Cadastro de Protocolos": every protocol with its first stage, edited in one
// protocol editor kept while the list is open.
class TfrmCadProtocolos : public TRegistryList
{
    Q_OBJECT
public:
    explicit TfrmCadProtocolos(TfrmDM& dm, QWidget* parent = nullptr);

protected:
    void InserirExecute() override;
    void AlterarExecute() override;
    // Protocols numbered above 0 only; not while an evaluation uses the protocol.
    void ExcluirExecute() override;

private:
    TfrmNovoProtocolo* m_editor;
};
