#pragma once

#include "core/records.h"
#include "evaluationform/headerentries.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class FieldExits;
class QDialog;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class TEvaluationChoices;
class TfrmDM;

// The header form of an evaluation, shared by the windows that set one up ("Nova Avaliação" and
// "Editar Avaliação"): number and date, the evaluator, the person with body mass, rest heart rate,
// body fat and fitness level, the group, the protocol and the observations, with the cross-linked
// choices, the "new record" buttons, the mass and fat exits, the start checks and the reading of
// what was entered. Each window adds its own pieces through HeaderExtras and lays out the rest.
struct HeaderExtras
{
    // The hints of the buttons that create a record on the spot.
    QString novoAvaliadorHint;
    QString novoAvaliadoHint;
    QString novoGrupoHint;
    QString novoProtocoloHint;

    // The rest heart rate: the window's own spin box (named cpFCRepouso), its caption, whether it
    // comes before the body mass, and a button right of it (none when null).
    QSpinBox* fcRepouso = nullptr;
    QString fcRepousoCaption;
    bool fcRepousoBeforePeso = false;
    QWidget* fcRepousoButton = nullptr;
    QString individuoCaption;

    // A field right of the protocol's name, with its caption (none when null).
    QWidget* protocolField = nullptr;
    QString protocolFieldCaption;

    // Each window keeps its own spacing (-1 leaves it to the style): the top row's, the gap from the
    // person's names to its details and the details row's own gap between caption and field.
    int topHorizontalSpacing = -1;
    int topVerticalSpacing = -1;
    int namesToDetails = -1;
    int detailsVerticalSpacing = -1;
};

class EvaluationHeaderForm : public QObject
{
    Q_OBJECT
public:
    // window: the form's window (parent of the record windows opened on the spot and of the field
    // exits).
    EvaluationHeaderForm(TfrmDM& dm, QWidget* window, const HeaderExtras& extras);

    // Lays the form out in its window: the heading strip; a picture panel with the top row, the
    // person, group and protocol boxes, the observations and the window's own `below` (when
    // given); then the buttons, `left` on the left and `right` on the right. The window keeps its
    // size and is centred on the main window.
    void placeIn(QDialog* window, const QString& heading, QLayout* below, const QList<QPushButton*>& left,
                 const QList<QPushButton*>& right);
    // Watches the mass and fat fields (once the window is laid out) and links the buttons.
    void wire();

    // Shows the evaluation's number and date.
    void showNumber(int avaliacao, const QDateTime& data);
    // The mass and fat exits and the start checks; the chosen protocol loaded, nothing when a check
    // or the load failed (its message shown).
    std::optional<TProtocolo> check();
    // What the form holds, as it goes into the evaluation's header.
    HeaderEntries entries() const;

    TEvaluationChoices& choices() const { return *m_choices; }
    FieldExits& exits() const { return *m_exits; }

    QLineEdit* const cpAvaliacao;
    QLineEdit* const cpData;
    QLineEdit* const cpPeso;
    QSpinBox* const cpFCRepouso;
    QLineEdit* const cpGordura;
    QPlainTextEdit* const cpObs;

private:
    TfrmDM& m_dm;
    QWidget* m_window;
    HeaderExtras m_extras;
    TEvaluationChoices* m_choices;
    FieldExits* m_exits = nullptr;
    QPushButton* btNovoAvaliador;
    QPushButton* btNovoAvaliado;
    QPushButton* btNovoGrupo;
    QPushButton* btNovoProtocolo;
};
