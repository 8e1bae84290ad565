#pragma once

#include "core/records.h"
#include "core/ventilatorythresholds.h"

#include <QDialog>
#include <QImage>
#include <memory>
#include <optional>

class GraphPicture;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class ThresholdTable;
struct TGrafico;

// "Frequência Cardíaca do Limiar Anaeróbio": the evaluator picks the heart rates of the two
// thresholds on the ventilation graph or in the table of samples, may correct the samples and cut
// off trailing ones, and confirms or cancels. The dialog writes only into the evaluation record;
// the caller stores the evaluation after "&Confirmar" (accepted) and drops it after "C&ancelar".
class TfrmFCLimiar : public QDialog
{
    Q_OBJECT
public:
    // samplingPeriod: seconds per sample, for pointing on the graph.
    TfrmFCLimiar(TDados& dados, const TProtocolo& protocolo, int samplingPeriod, QWidget* parent = nullptr);
    ~TfrmFCLimiar() override;

    // The boxes after a live test: 0.765 and 0.9 of the highest heart rate reached.
    void PrefillProposed();
    // The boxes for a stored evaluation: its stored thresholds.
    void PrefillStored();

    // The graph as drawn last and its description (pointing reads its layout).
    const QImage& picture() const { return m_picture; }
    const TGrafico& graph() const { return *m_graph; }
    bool editMode() const { return m_editMode; }
    // The ventilatory thresholds suggested for the samples as they stand (marked on the graph).
    const std::optional<SuggestedThresholds>& suggestion() const { return m_suggestion; }

    // PreencherTabela, GravarTabela and DesenharGrafico.
    void PreencherTabela();
    void GravarTabela();
    void DesenharGrafico();

protected:
    void closeEvent(QCloseEvent* event) override;

public slots:
    // Escape and the window's close button end nothing: only "&Confirmar" and "C&ancelar" do.
    void reject() override;

private:
    void buildControls();
    QWidget* buildTopPanel();
    QWidget* buildTableStrip();
    QWidget* buildObservationStrip();

    // The pointer over the graph at x: its sample's heart rate, and the table follows outside
    // edit mode.
    void pointAt(int x);
    void pointAtSample(int n);
    // A key on the graph moves the pointer (PointerAfterKey); false for other keys.
    bool movePointer(int key);
    // The graph takes the focus: the pointer starts at the table's row.
    void pointerToTable();
    void showPointer();
    // A click on the graph picks the pointed heart rate for the chosen threshold.
    void pickFromGraph();
    // A double-click on a table row picks its heart rate.
    void pickFromRow();
    void pick(const QString& heartRate, int sample);
    void setThreshold(bool limiar1, const QString& heartRate, int sample);
    QLineEdit* chosenBox() const;
    // The suggestion for the samples as they stand, its marks and its button.
    void suggest();
    void showSuggestion();
    // "&Sugerir": both thresholds from the suggestion, as two picks would set them.
    void sugerir();

    void editarTabela();
    void salvarDados();
    void cancelarDados();
    void excluirRegistros();
    void leaveEditMode();
    void setEditMode(bool on);
    void commitOpenEditor();

    void confirmar();
    void cancelar();

    TDados& m_dados;
    const TProtocolo& m_protocolo;
    int m_samplingPeriod;
    std::unique_ptr<TGrafico> m_graph;
    QImage m_picture;
    ThresholdTable* m_table;
    bool m_editMode = false;
    bool m_closeAllowed = false;
    int m_pointed = 0; // the sample the graph's pointer is on
    std::optional<SuggestedThresholds> m_suggestion;

    QRadioButton* rbFCLimiar1 = nullptr;
    QRadioButton* rbFCLimiar2 = nullptr;
    QLineEdit* cpFCLimiar1 = nullptr;
    QLineEdit* cpFCLimiar2 = nullptr;
    QPushButton* btSugerir = nullptr;
    QRadioButton* rbVE = nullptr;
    QRadioButton* rbVE4 = nullptr;
    QCheckBox* cbExibirFC = nullptr;
    QTableView* dbInfo = nullptr;
    GraphPicture* imGfc = nullptr;
    QPushButton* btEditarTabela = nullptr;
    QPushButton* btSalvarDados = nullptr;
    QPushButton* btCancelarDados = nullptr;
    QPushButton* btExcluirRegistros = nullptr;
    QLineEdit* cpFCGrafico = nullptr;
    QPlainTextEdit* cpObs = nullptr;
    QPushButton* btConfirmar = nullptr;
    QPushButton* btCancelar = nullptr;
};

// The end of a live test (at least one sample): the dialog with the proposed thresholds, centred
// on the main window. True when it was confirmed; the evaluation is then ready to be stored.
bool DetermineThresholdsAfterTest(TDados& dados, const TProtocolo& protocolo, int samplingPeriod,
                                  QWidget* parent);
