#pragma once

#include "store/schema.h"

#include <QObject>
#include <QString>
#include <optional>

class QComboBox;
class QLineEdit;
class QWidget;
class TRecordEditor;
class TableModel;
class TfrmDM;

// The cross-linked choices of an evaluation's header, shared by the windows that set one up:
// - the evaluator (cpAvaliador: an empty entry, then the names, sorted);
// - the person by number (cpAvaliado), name (cpNome) or nickname (cpApelido), kept in step, with
//   the sex (cpSexo), age (cpIdade) and height (cpAltura) shown;
// - the group by number (cpGrupo), name (cpGrupoNome) or season (cpTemporada); the seasons are
//   those of the groups bearing the chosen name;
// - the protocol by number (cpProtocolo) or name (cpProtocoloNome), and the fitness level
//   (cpIndividuo), which offers "CICLISTA" while a cycle protocol is chosen;
// - the creation of an evaluator, person, group or protocol on the spot through the registry
//   windows, the new record then chosen.
// The window lays the controls out (they are made here, without a parent); this class fills them
// from the data module and keeps them linked. The user's choices run the handlers; the Select
// functions choose by program and run them too.
class TEvaluationChoices : public QObject
{
    Q_OBJECT
public:
    // window: the parent of the registry windows opened on the spot.
    TEvaluationChoices(TfrmDM& dm, QWidget* window);

    // Fills every list from the tables and chooses the group "INDIVIDUAL".
    void FillLists();

    void SelectAvaliador(const QString& nome);
    void SelectAvaliado(const QString& numero);
    void SelectGrupo(const QString& numero);
    void SelectProtocolo(const QString& numero);
    void SelectIndividuo(const QString& nivel);
    // The fitness levels without "CICLISTA" (as after the system parameters), keeping the one
    // chosen when it is still offered.
    void ResetNiveis();

    // The group the choices left: 0 ("INDIVIDUAL") at first.
    int grupo() const { return m_grupo; }
    // The number of the protocol shown, 0 when none.
    int protocolo() const;
    // The evaluator's key as text, "0" when none is chosen.
    QString avaliadorKey() const;
    QString nomeAvaliado() const;

    void NovoAvaliador();
    void NovoAvaliado();
    void NovoGrupo();
    void NovoProtocolo();

    QComboBox* const cpAvaliador;
    QComboBox* const cpAvaliado;
    QComboBox* const cpNome;
    QComboBox* const cpApelido;
    QLineEdit* const cpSexo;
    QLineEdit* const cpIdade;
    QLineEdit* const cpAltura;
    QComboBox* const cpIndividuo;
    QComboBox* const cpGrupo;
    QComboBox* const cpGrupoNome;
    QComboBox* const cpTemporada;
    QComboBox* const cpProtocolo;
    QComboBox* const cpProtocoloNome;

private:
    void fillAvaliadores();
    void fillAvaliados();
    void fillGrupos();
    void fillProtocolos();
    void showTemporadas(const QString& nome);

    void avaliadoChosen(const QString& column, const QString& text);
    void grupoByNumero();
    void grupoByNome();
    void grupoByTemporada();
    void protocoloByNumero();
    void protocoloByNome();
    // Inserts a record through its editor; its key when it was stored.
    std::optional<qint64> insert(TRecordEditor& editor, Table table, TableModel& model);

    TfrmDM& m_dm;
    QWidget* m_window;
    int m_grupo = 0;
};
