#pragma once

#include "core/records.h"
#include "store/criteria.h"
#include "store/database.h"
#include "store/evaluationrows.h"
#include "store/outcome.h"
#include "store/progress.h"
#include "store/tablemodel.h"
#include "store/upgrade.h"

#include <QObject>
#include <QVariantMap>
#include <array>
#include <functional>
#include <memory>

// The data module (frmDM): the one connection to the evaluation database, a grid model per table,
// and the rules every window relies on: opening and closing all tables, key numbering, the commit
// rule, the guaranteed group "INDIVIDUAL", lookups, calculated columns and display texts, the
// evaluation filter, storing and discarding evaluations. It shows nothing itself: failure messages
// go to the error sink, long operations report to the progress reporter.
//
// Models are read-only copies of the stored rows; every change goes through an operation here,
// which commits it (or rolls it back and returns the error) and re-reads the models concerned.
class TfrmDM : public QObject
{
    Q_OBJECT
public:
    using MessageSink = std::function<void(const QString&)>;

    // Opens all tables of the database file at once (creating the file with every table when it
    // does not exist yet) and records the result in opened(); failures go to errorSink, and an
    // upgrade at the opening reports to progress (see setProgress).
    explicit TfrmDM(const QString& databaseFile, MessageSink errorSink = {},
                    ProgressReporter* progress = nullptr, QObject* parent = nullptr);
    ~TfrmDM() override;

    const QString& databaseFile() const { return m_connection.file(); }
    // Whether the opening at creation succeeded (the program cannot run without it).
    bool opened() const { return m_opened; }
    bool isOpen() const { return m_open; }

    // Connects and opens the tables in order: persons, groups, protocols, stages, evaluations,
    // samples, laboratory, evaluators. Stops at the first that fails with its message ("Erro ao
    // abrir tabela Avaliações!"; "Erro ao ativar sessão do banco de dados!" when connecting fails).
    // A table fails when it is missing or lacks a column, except the columns an upgrade adds: once
    // every table has passed, those are added by the upgrade (RunUpgrade), together with the
    // groups asked for. An existing file is only read by the checks; once every table is there,
    // group 0 is ensured.
    bool OpenAllTables(UpgradeSteps upgrade = {});
    // Empties the models and disconnects ("Erro ao desativar sessão do banco de dados!").
    bool CloseAllTables();
    // Opens all tables again when a failure left them closed (a store that failed on a locked
    // database or a full disk), without messages. While they still cannot be opened: the failure,
    // with SQLite's code of its cause (DatabaseFailureCause names it).
    Outcome Reopen();

    // The shared progress window; nullptr for none. Not owned.
    void setProgress(ProgressReporter* progress);
    ProgressReporter& progress() { return *m_progress; }

    // --- Models ----------------------------------------------------------------------------------
    TableModel* qAvaliados() { return model(Table::Avaliados); }
    TableModel* qGrupos() { return model(Table::Grupos); }
    // With the first stage's Duracao, Carga, CargaKgfm, CargaIncr, RPM1, Inclinacao, InclinacaoIncr.
    TableModel* qProtocolos() { return model(Table::Protocolos); }
    // The stages of the protocol last chosen with openProtocolosEstagios.
    TableModel* qProtocolosEstagios() { return model(Table::ProtocolosEstagios); }
    // With the lookups NomeAvaliado, Apelido, Modalidade, Posicao, Altura, NomeGrupo, Temporada,
    // NomeProtocolo, NomeAvaliador; only the rows that meet slCriterios.
    TableModel* qAvaliacoes() { return model(Table::Avaliacoes); }
    // The samples of the evaluation last chosen with openAvaliacoesDados, in stored order, with
    // the calculated pVO2CARGA.
    TableModel* qAvaliacoesDados() { return model(Table::AvaliacoesDados); }
    // With the lookup NomeAvaliadorPadrao.
    TableModel* qLaboratorio() { return model(Table::Laboratorio); }
    TableModel* qAvaliadores() { return model(Table::Avaliadores); }

    bool openProtocolosEstagios(int protocolo);
    bool openAvaliacoesDados(int avaliacao);
    // Re-reads one model (and nothing else).
    bool refresh(Table table);

    // The evaluation list's selection criteria; re-read qAvaliacoes (refresh) after changing them.
    Criteria& slCriterios() { return m_criteria; }

    // --- Rows of the keyed registries (AVALIADOS, GRUPOS, PROTOCOLOS, AVALIACOES, AVALIADORES) ----
    // The key for a new row: the key of the table's last row + 1, 1 for an empty table. Evaluators
    // are taken in stored order; when the number that gives is already in use, the highest + 1.
    qint64 NextKey(Table table);
    // Each change is committed at once and the models concerned re-read; on failure it is rolled
    // back and the error returned. Values are by column name; unknown names are refused.
    Outcome InsertRow(Table table, const QVariantMap& values);
    Outcome UpdateRow(Table table, const QVariant& key, const QVariantMap& values);
    // Deleting a protocol deletes its stages, deleting an evaluation its samples, all in one
    // transaction. Group 0 is never deleted (the call succeeds without deleting it).
    Outcome DeleteRow(Table table, const QVariant& key);
    // Whether an evaluation refers to the person, group, protocol or evaluator.
    bool UsedByAvaliacoes(Table table, qint64 key);
    // Writes the laboratory settings into the first LABORATORIO row (appended when there is none).
    Outcome SaveLaboratorio(const QVariantMap& values);

    // --- Protocols -------------------------------------------------------------------------------
    // Fills the record from the protocol numbered protocolo.Protocolo; false (record unchanged)
    // when there is none.
    bool LoadProtocolo(TProtocolo& protocolo);
    // Writes the protocol and all its stages in one transaction (values as the record holds them,
    // DuracaoFim and DuracaoTotal included).
    Outcome SaveProtocolo(const TProtocolo& protocolo, bool isNew);
    // Stage numbers of the evaluation's stored samples from the protocol's stage end times.
    Outcome RenumberStages(const TProtocolo& protocolo, int avaliacao);

    // --- Evaluations -----------------------------------------------------------------------------
    // Stores the evaluation (row and every sample) in one transaction: all of it or, on failure,
    // nothing of it (see WriteEvaluationRows).
    Outcome StoreEvaluationRows(const TDados& dados, const EvaluationRowExtras& extras, EvaluationWrite mode,
                                const std::function<void(int)>& onSample = {});
    // The stored samples of the evaluation into dados (see ReadSamples).
    Outcome LoadSamples(int avaliacao, TDados& dados);
    // Recovers from a failed save of evaluation N: raises the recovery flag and opens the tables
    // again, showing "Recuperando BD... %15" to "%100"; it never fails visibly. The failed write
    // stored nothing (one transaction), so no row is deleted.
    void DiscardEvaluation(int avaliacao);
    // Raised by DiscardEvaluation; the evaluation save clears it before it runs.
    bool recoveryFlag() const { return m_recovery; }
    void setRecoveryFlag(bool raised) { m_recovery = raised; }

    // The connection itself, for the upgrade's statements.
    DatabaseConnection& connection() { return m_connection; }

private:
    TableModel* model(Table table) { return m_models[static_cast<std::size_t>(table)]; }
    void report(const QString& message);
    // OpenAllTables without its messages; a failure is kept as the reason the tables are closed.
    Outcome openTables(UpgradeSteps upgrade);
    Outcome closedBy(const QString& message, const Outcome& cause);
    // The failure of an operation on closed tables, with the cause that closed them.
    Outcome notOpen() const;
    Outcome ensureIndividualGroup();
    Outcome readTable(Table table);
    // The commit rule: work in one transaction, then re-read the models it changed.
    Outcome commit(std::initializer_list<Table> changed, const std::function<Outcome()>& work);
    void refreshAfterChange(Table table);

    DatabaseConnection m_connection;
    MessageSink m_errorSink;
    std::array<TableModel*, TableCount> m_models{};
    Criteria m_criteria;
    NoProgress m_noProgress;
    ProgressReporter* m_progress = &m_noProgress;
    int m_estagiosProtocolo = 0;
    int m_dadosAvaliacao = 0;
    bool m_open = false;
    bool m_opened = false;
    bool m_recovery = false;
    Outcome m_closedBy; // why the last opening failed
};
