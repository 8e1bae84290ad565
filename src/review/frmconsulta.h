#pragma once

#include "core/records.h"
#include "endoftest/storeevaluation.h"

#include <QDialog>
#include <functional>
#include <memory>

class QHeaderView;
class QPushButton;
class QSplitter;
class QTableView;
class QToolButton;
class TfrmDM;
class TfrmVisuGrafico;
struct TGrafico;
class TfrmConsulta;

// The output commands of the browser (printing, spreadsheet export, text export), set by whoever
// creates it: each takes the browser (its data module, evaluation buffer and graph record) and the
// selected evaluation's number. A command left empty keeps its button disabled, with its hint.
struct BrowserOutputs
{
    using Command = std::function<void(TfrmConsulta& browser, int avaliacao)>;
    Command imprimir;
    Command exportarExcel;
    Command exportarTexto;
};

// "Consulta": the stored evaluations (dbAvaliacoes, filtered by per-column criteria chosen on the
// column titles) over the samples of the selected one (dbResultados, a graph of any column chosen on
// its title). From here an evaluation is deleted, its header edited ("Editar Avaliação"), its
// samples and thresholds edited ("Editar Dados"), printed and exported. The criteria last while
// the browser is open.
class TfrmConsulta : public QDialog
{
    Q_OBJECT
public:
    // dados: the station's evaluation buffer, which the browser loads the selected evaluation into.
    // services: how edited evaluations are stored again (their parent becomes the browser).
    TfrmConsulta(TfrmDM& dm, TDados& dados, StoreServices services, BrowserOutputs outputs,
                 QWidget* parent = nullptr);
    ~TfrmConsulta() override;

    TfrmDM& dm() { return m_dm; }
    TDados& dados() { return m_dados; }
    TGrafico& grafico() { return *m_graph; }
    TfrmVisuGrafico& visuGrafico() { return *m_viewer; }

    // The evaluation of the current row of the list; 0 when the list is empty.
    int avaliacaoAtual() const;
    // Makes the evaluation current (and loads its samples into the samples grid); false when the
    // list does not show it.
    bool selectAvaliacao(int avaliacao);

    // The samples of the current evaluation into the evaluation buffer; false (after reporting it)
    // when they cannot be loaded.
    bool CarregarAmostras();
    // How many times the samples went into the buffer (a graph of the same evaluation loads once).
    int loadsDone() const { return m_loads; }

    // The criterion of the list's column (model column); the list is then filtered again.
    void criterioDaColuna(int column);
    // The graph of the samples column at the position (titles of positions 3 to 33 draw).
    void graficoDaColuna(int position);

    void ExcluirAvaliacao();
    void EditarAvaliacao();
    void EditarDados();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QWidget* buildAvaliacoesPane();
    QWidget* buildResultadosPane();
    // The current evaluation's samples into the samples grid, its columns for its ergometer, and
    // the buttons' states.
    void SelecionarAvaliacao();
    void setCurrentRow(int row);
    void runOutput(const BrowserOutputs::Command& command);
    void fitAvaliacoesColumns();
    void fitSampleColumns();

    TfrmDM& m_dm;
    TDados& m_dados;
    StoreServices m_services;
    BrowserOutputs m_outputs;
    std::unique_ptr<TProtocolo> m_protocolo;
    std::unique_ptr<TGrafico> m_graph;
    TfrmVisuGrafico* m_viewer;
    int m_graphed = 0; // the evaluation whose samples the buffer holds for a graph; 0 for none
    int m_loads = 0;
    int m_keptAvaliacao = 0; // the current evaluation and row while the list is re-read
    int m_keptRow = -1;
    bool m_cycle = false;
    bool m_shownOnce = false;

    QTableView* dbAvaliacoes = nullptr;
    QTableView* dbResultados = nullptr;
    QHeaderView* m_sampleHeader = nullptr;
    QSplitter* m_splitter = nullptr;
    QToolButton* btImprimir = nullptr;
    QToolButton* btExpExcel = nullptr;
    QToolButton* btExpTxt = nullptr;
    QToolButton* btFechar = nullptr;
    QPushButton* btEditarAvaliacao = nullptr;
    QPushButton* btExcluirAvaliacao = nullptr;
    QPushButton* btEditarDados = nullptr;
    QPushButton* btExcluirRegistros = nullptr;
};
