/*
 * Builds the header form shared by the windows that set up an evaluation: it owns the mass, rest
 * heart rate, fat and notes fields, the four create buttons and a TEvaluationChoices, and lays
 * them out with the choices' lists. HeaderExtras supplies each window's own parts: captions,
 * spacings, the rest heart rate spin box, its button and an optional protocol field. placeIn lays
 * out the window, wire creates the field exits and connects the buttons, showNumber shows the
 * number and date; check needs the exits made in wire, and entries reads every control into a
 * HeaderEntries.
 */
#include "evaluationform/headerform.h"

#include "core/format.h"
#include "evaluationform/evaluationchoices.h"
#include "evaluationform/evaluationrules.h"
#include "evaluationform/headerchecks.h"
#include "ui/centeronmain.h"
#include "ui/inputfilters.h"
#include "ui/look.h"
#include "ui/windowparts.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QLineEdit* MakeNumber(const char* objectName)
{
    auto* field = new QLineEdit;
    field->setObjectName(QLatin1String(objectName));
    field->setFixedWidth(70);
    ui::MakeNumberField(field);
    return field;
}

QPlainTextEdit* MakeNotes()
{
    auto* notes = new QPlainTextEdit;
    notes->setObjectName(QStringLiteral("cpObs"));
    notes->setTabChangesFocus(true);
    // Three lines of text plus 12 pixels for the frame and margins.
    notes->setFixedHeight(3 * notes->fontMetrics().lineSpacing() + 12);
    return notes;
}

// A row of captions above their controls; a spacing of -1 leaves it to the style.
QGridLayout* Row(int horizontal = 10, int vertical = 2)
{
    auto* grid = new QGridLayout;
    if (horizontal >= 0)
        grid->setHorizontalSpacing(horizontal);
    if (vertical >= 0)
        grid->setVerticalSpacing(vertical);
    return grid;
}

// A caption above its control; `plus` goes right of the control.
void Place(QGridLayout* grid, int column, const QString& caption, QWidget* control, QWidget* plus = nullptr)
{
    grid->addWidget(MakeLabel(caption, control), 0, column);
    if (!plus) {
        grid->addWidget(control, 1, column);
        return;
    }
    // The control takes the stretch, so the button beside it keeps its own size.
    auto* pair = new QHBoxLayout;
    pair->setSpacing(2);
    pair->addWidget(control, 1);
    pair->addWidget(plus);
    grid->addLayout(pair, 1, column);
}

// A record chosen by number (with the button that creates one) or by name, which takes the spare
// width; then a third field when there is one.
QGridLayout* RecordRow(const QString& caption, QComboBox* number, QPushButton* create, QComboBox* name,
                       const QString& thirdCaption, QWidget* third)
{
    number->setMinimumWidth(70);
    QGridLayout* row = Row();
    Place(row, 0, caption, number, create);
    Place(row, 1, QStringLiteral("Nome"), name);
    if (third)
        Place(row, 2, thirdCaption, third);
    // The name column takes the spare width of the row.
    row->setColumnStretch(1, 1);
    return row;
}

QGroupBox* Group(const QString& title, QLayout* content)
{
    auto* box = new QGroupBox(title);
    box->setLayout(content);
    return box;
}

} // namespace

// The rest heart rate spin box comes from extras; the constructor only names and bounds it.
EvaluationHeaderForm::EvaluationHeaderForm(TfrmDM& dm, QWidget* window, const HeaderExtras& extras)
    : QObject(window), cpAvaliacao(MakeShown("cpAvaliacao", 70)), cpData(MakeShown("cpData", 90)),
      cpPeso(MakeNumber("cpPeso")), cpFCRepouso(extras.fcRepouso), cpGordura(MakeNumber("cpGordura")),
      cpObs(MakeNotes()), m_dm(dm), m_window(window), m_extras(extras),
      m_choices(new TEvaluationChoices(dm, window)),
      btNovoAvaliador(MakePictureButton(QStringLiteral("imBtnCadAvaliadores"), extras.novoAvaliadorHint,
                                        "btNovoAvaliador")),
      btNovoAvaliado(
          MakePictureButton(QStringLiteral("imBtnCadAvaliados"), extras.novoAvaliadoHint, "btNovoAvaliado")),
      btNovoGrupo(MakePictureButton(QStringLiteral("imBtnCadGrupos"), extras.novoGrupoHint, "btNovoGrupo")),
      btNovoProtocolo(MakePictureButton(QStringLiteral("imBtnCadProtocolos"), extras.novoProtocoloHint,
                                        "btNovoProtocolo"))
{
    // The name lets CheckHeader find this control by "cpFCRepouso" to give it the focus.
    cpFCRepouso->setObjectName(QStringLiteral("cpFCRepouso"));
    // 0 is allowed here, but the start checks refuse any value below 1.
    cpFCRepouso->setRange(0, 200);
}

void EvaluationHeaderForm::placeIn(QDialog* window, const QString& heading, QLayout* below,
                                   const QList<QPushButton*>& left, const QList<QPushButton*>& right)
{
    TEvaluationChoices& c = *m_choices;
    const HeaderExtras& x = m_extras;

    c.cpAvaliador->setMinimumWidth(260);
    auto* top = Row(x.topHorizontalSpacing, x.topVerticalSpacing);
    Place(top, 0, QStringLiteral("Avaliação"), cpAvaliacao);
    Place(top, 1, QStringLiteral("Data"), cpData);
    Place(top, 2, QStringLiteral("Avaliador"), c.cpAvaliador, btNovoAvaliador);
    top->setColumnStretch(2, 1);

    c.cpNome->setMinimumWidth(300);
    c.cpApelido->setMinimumWidth(150);
    QGridLayout* names = RecordRow(QStringLiteral("Avaliado"), c.cpAvaliado, btNovoAvaliado, c.cpNome,
                                   QStringLiteral("Apelido"), c.cpApelido);

    c.cpSexo->setFixedWidth(100);
    c.cpIdade->setFixedWidth(50);
    c.cpAltura->setFixedWidth(60);
    c.cpIndividuo->setMinimumWidth(150);
    auto* details = Row(10, x.detailsVerticalSpacing);
    Place(details, 0, QStringLiteral("Sexo"), c.cpSexo);
    Place(details, 1, QStringLiteral("Idade"), c.cpIdade);
    Place(details, 2, QStringLiteral("Altura (m)"), c.cpAltura);
    // Columns are placed from left to right, which is also the order the focus moves in.
    if (x.fcRepousoBeforePeso) {
        Place(details, 3, x.fcRepousoCaption, cpFCRepouso, x.fcRepousoButton);
        Place(details, 4, QStringLiteral("Peso (Kg)"), cpPeso);
    } else {
        Place(details, 3, QStringLiteral("Peso (Kg)"), cpPeso);
        Place(details, 4, x.fcRepousoCaption, cpFCRepouso, x.fcRepousoButton);
    }
    Place(details, 5, QStringLiteral("% Gordura"), cpGordura);
    Place(details, 6, x.individuoCaption, c.cpIndividuo);
    details->setColumnStretch(7, 1);
    auto* person = new QVBoxLayout;
    if (x.namesToDetails >= 0)
        person->setSpacing(x.namesToDetails);
    person->addLayout(names);
    person->addLayout(details);

    c.cpGrupoNome->setMinimumWidth(250);
    c.cpTemporada->setMinimumWidth(120);
    QGridLayout* group = RecordRow(QStringLiteral("Grupo"), c.cpGrupo, btNovoGrupo, c.cpGrupoNome,
                                   QStringLiteral("Temporada"), c.cpTemporada);
    QGridLayout* protocol = RecordRow(QStringLiteral("Protocolo"), c.cpProtocolo, btNovoProtocolo,
                                      c.cpProtocoloNome, x.protocolFieldCaption, x.protocolField);

    auto* notes = new QVBoxLayout;
    notes->setSpacing(2);
    notes->addWidget(MakeLabel(QStringLiteral("Observações"), cpObs));
    notes->addWidget(cpObs);

    auto* panel = new ui::PicturePanel(QStringLiteral("imNovaAvaliacao"));
    auto* body = new QVBoxLayout(panel);
    body->setContentsMargins(12, 8, 12, 8);
    body->addLayout(top);
    body->addWidget(Group(QStringLiteral("Avaliado"), person));
    body->addWidget(Group(QStringLiteral("Grupo"), group));
    body->addWidget(Group(QStringLiteral("Protocolo"), protocol));
    body->addLayout(notes);
    // The window's own extra rows go under the notes when given.
    if (below)
        body->addLayout(below);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 4, 12, 0);
    for (QPushButton* button : left)
        buttons->addWidget(button);
    buttons->addStretch();
    for (QPushButton* button : right)
        buttons->addWidget(button);

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 8);
    // SetFixedSize makes the window take exactly its layout's size and keeps the user from
    // resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new ui::HeadingStrip(heading));
    layout->addLayout(ui::Framed(panel));
    layout->addLayout(buttons);
    ui::InstallEnterMovesOn(window);
    // The size is settled before centering, so centering uses the final size.
    window->adjustSize();
    ui::CenterOnMain(window);
}

void EvaluationHeaderForm::wire()
{
    // The exits are created here, so check must not run before wire.
    m_exits = new FieldExits(m_window);
    m_exits->watch(cpPeso, [this] { return CheckNumberField(cpPeso, PesoExit, m_window); });
    m_exits->watch(cpGordura, [this] { return CheckNumberField(cpGordura, GorduraExit, m_window); });

    // The small buttons beside the lists keep the rows as low as the lists.
    for (QPushButton* button : {btNovoAvaliador, btNovoAvaliado, btNovoGrupo, btNovoProtocolo})
        button->setIconSize(QSize(20, 20));
    connect(btNovoAvaliador, &QPushButton::clicked, m_choices, &TEvaluationChoices::NovoAvaliador);
    connect(btNovoAvaliado, &QPushButton::clicked, m_choices, &TEvaluationChoices::NovoAvaliado);
    connect(btNovoGrupo, &QPushButton::clicked, m_choices, &TEvaluationChoices::NovoGrupo);
    connect(btNovoProtocolo, &QPushButton::clicked, m_choices, &TEvaluationChoices::NovoProtocolo);
}

void EvaluationHeaderForm::showNumber(int avaliacao, const QDateTime& data)
{
    cpAvaliacao->setText(QString::number(avaliacao));
    cpData->setText(DateText(data.date()));
}

std::optional<TProtocolo> EvaluationHeaderForm::check()
{
    return CheckHeader(m_dm, *m_choices, {cpPeso, cpFCRepouso, cpGordura}, *m_exits, m_window);
}

HeaderEntries EvaluationHeaderForm::entries() const
{
    const TEvaluationChoices& c = *m_choices;
    HeaderEntries r;
    r.avaliador = c.avaliadorKey();
    // A person number that is empty or not a number reads as 0.
    r.avaliado = c.cpAvaliado->currentText().toInt();
    r.nomeAvaliado = c.nomeAvaliado();
    r.idade = qint16(c.cpIdade->text().toInt());
    // The first letter of "FEMININO" or "MASCULINO" gives 'F' or 'M'; no text gives a space.
    r.sexo = c.cpSexo->text().isEmpty() ? QChar(u' ') : c.cpSexo->text().front();
    // A mass that does not parse reads as 0.
    r.peso = ParseNumber(cpPeso->text()).value_or(0);
    r.altura = ParseNumber(c.cpAltura->text()).value_or(0);
    r.fcRepouso = qint16(cpFCRepouso->value());
    r.gordura = ParseNumber(cpGordura->text()).value_or(0);
    r.individuo = c.cpIndividuo->currentText();
    r.observacao = cpObs->toPlainText();
    // The group comes from m_grupo, not from cpGrupo's text, so it is 0 until a group is resolved.
    r.grupo = c.grupo();
    return r;
}
