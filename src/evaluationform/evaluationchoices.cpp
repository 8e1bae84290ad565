/*
 * Builds the header's choice lists without parents, fills them from the data module's evaluator,
 * person, group and protocol tables, and keeps each linked set in step. A user's pick in a list
 * reaches a handler through activated; the Select functions choose an entry by program and then
 * call the same handler, so both paths leave the lists alike. Every refill and every linked choice
 * goes through Refill and Choose, which block the list's signals while they change it. m_grupo
 * holds the group last resolved and outlives refills of cpGrupo. The Novo functions insert through
 * a registry editor, refill the list and choose the new record.
 */
#include "evaluationform/evaluationchoices.h"

#include "core/format.h"
#include "evaluationform/evaluationrules.h"
#include "registries/frmnovoavaliado.h"
#include "registries/frmnovoavaliador.h"
#include "registries/frmnovogrupo.h"
#include "registries/frmnovoprotocolo.h"
#include "registries/recordoperations.h"
#include "store/datamodule.h"
#include "ui/windowparts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

namespace {

// The name column, read from all four tables.
const QString Nome = QStringLiteral("Nome");

// The lists are not editable, so a current text is always one filled from a table or nothing;
// Choose relies on this when findText decides between an entry and none.
QComboBox* MakeList(const char* objectName)
{
    auto* list = new QComboBox;
    list->setObjectName(QLatin1String(objectName));
    list->setEditable(false);
    return list;
}

// The lists sorted as the station sorts them: by text, without regard to case.
QStringList Sorted(QStringList texts)
{
    // stable_sort keeps texts that differ only in case in their table order; for example "Bruno",
    // "ana", "Carla" come out as "ana", "Bruno", "Carla".
    std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return texts;
}

// The texts of a column, row by row; empty ones left out when asked.
QStringList ColumnTexts(const TableModel& model, const QString& column, bool skipEmpty = false)
{
    // Rows are read in model order and not sorted here, so the number lists (cpAvaliado, cpGrupo,
    // cpProtocolo) follow the table's own order.
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString text = model.value(row, column).toString();
        if (!skipEmpty || !text.isEmpty())
            texts.append(text);
    }
    return texts;
}

// The first row whose column reads as text, -1 when none does.
int FirstRow(const TableModel& model, const QString& column, const QString& text)
{
    // The comparison is exact and case-sensitive; with duplicate texts the first row wins.
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.value(row, column).toString() == text)
            return row;
    return -1;
}

void Refill(QComboBox* list, const QStringList& texts)
{
    // The list's signals stay blocked until the blocker goes out of scope; ending at index -1
    // leaves nothing chosen after every refill, so callers must choose again.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(texts);
    list->setCurrentIndex(-1);
}

// Chooses the entry of that text without running the list's handler; none when it is missing.
void Choose(QComboBox* list, const QString& text)
{
    const QSignalBlocker quiet(list);
    // findText gives -1 for a missing text, and setCurrentIndex(-1) then clears the choice instead
    // of keeping the previous entry.
    list->setCurrentIndex(list->findText(text));
}

} // namespace

TEvaluationChoices::TEvaluationChoices(TfrmDM& dm, QWidget* window)
    : QObject(window), cpAvaliador(MakeList("cpAvaliador")), cpAvaliado(MakeList("cpAvaliado")),
      cpNome(MakeList("cpNome")), cpApelido(MakeList("cpApelido")), cpSexo(MakeShown("cpSexo")),
      cpIdade(MakeShown("cpIdade")), cpAltura(MakeShown("cpAltura")), cpIndividuo(MakeList("cpIndividuo")),
      cpGrupo(MakeList("cpGrupo")), cpGrupoNome(MakeList("cpGrupoNome")),
      cpTemporada(MakeList("cpTemporada")), cpProtocolo(MakeList("cpProtocolo")),
      cpProtocoloNome(MakeList("cpProtocoloNome")), m_dm(dm), m_window(window)
{
    // All three person lists share one handler; each lambda passes the column its list is read
    // from.
    connect(cpAvaliado, &QComboBox::activated, this,
            [this] { avaliadoChosen(QStringLiteral("Avaliado"), cpAvaliado->currentText()); });
    connect(cpNome, &QComboBox::activated, this, [this] { avaliadoChosen(Nome, cpNome->currentText()); });
    connect(cpApelido, &QComboBox::activated, this,
            [this] { avaliadoChosen(QStringLiteral("Apelido"), cpApelido->currentText()); });
    // The group and protocol handlers read the list's current text themselves, so they need no
    // argument.
    connect(cpGrupo, &QComboBox::activated, this, &TEvaluationChoices::grupoByNumero);
    connect(cpGrupoNome, &QComboBox::activated, this, &TEvaluationChoices::grupoByNome);
    connect(cpTemporada, &QComboBox::activated, this, &TEvaluationChoices::grupoByTemporada);
    connect(cpProtocolo, &QComboBox::activated, this, &TEvaluationChoices::protocoloByNumero);
    connect(cpProtocoloNome, &QComboBox::activated, this, &TEvaluationChoices::protocoloByNome);
}

void TEvaluationChoices::FillLists()
{
    // The lists are filled before SelectGrupo("0"), which can only choose the group with number 0
    // once cpGrupo holds it; cpIndividuo starts without "CICLISTA" since no protocol is chosen
    // yet.
    fillAvaliados();
    fillGrupos();
    fillAvaliadores();
    Refill(cpIndividuo, NiveisDeAptidao(false));
    fillProtocolos();
    SelectGrupo(QStringLiteral("0"));
}

void TEvaluationChoices::fillAvaliadores()
{
    // The empty entry is added before sorting and sorts ahead of every name, so it always heads
    // the list; choosing it makes avaliadorKey return "0".
    Refill(cpAvaliador, Sorted(QStringList{QString()} + ColumnTexts(*m_dm.qAvaliadores(), Nome)));
}

void TEvaluationChoices::fillAvaliados()
{
    const TableModel& persons = *m_dm.qAvaliados();
    // Numbers stay in table order, names are sorted, and nicknames are sorted with empty ones left
    // out.
    Refill(cpAvaliado, ColumnTexts(persons, QStringLiteral("Avaliado")));
    Refill(cpNome, Sorted(ColumnTexts(persons, Nome)));
    Refill(cpApelido, Sorted(ColumnTexts(persons, QStringLiteral("Apelido"), true)));
    // After a refill no person is chosen, so the details shown for the last one are cleared.
    for (QLineEdit* shown : {cpSexo, cpIdade, cpAltura})
        shown->clear();
}

void TEvaluationChoices::fillGrupos()
{
    const TableModel& groups = *m_dm.qGrupos();
    Refill(cpGrupo, ColumnTexts(groups, QStringLiteral("Grupo")));
    Refill(cpGrupoNome, Sorted(ColumnTexts(groups, Nome)));
    // Seasons stay empty until showTemporadas runs for a resolved group.
    Refill(cpTemporada, {});
}

void TEvaluationChoices::fillProtocolos()
{
    const TableModel& protocols = *m_dm.qProtocolos();
    Refill(cpProtocolo, ColumnTexts(protocols, QStringLiteral("Protocolo")));
    Refill(cpProtocoloNome, Sorted(ColumnTexts(protocols, Nome)));
}

// Gathers the seasons of every group row bearing that name, then chooses the season of the row
// numbered m_grupo, so callers must set m_grupo before calling.
void TEvaluationChoices::showTemporadas(const QString& nome)
{
    // "INDIVIDUAL" has no seasons, whichever list chose it.
    if (nome == GrupoIndividual) {
        Refill(cpTemporada, {});
        return;
    }
    const TableModel& groups = *m_dm.qGrupos();
    QStringList seasons;
    for (int row = 0; row < groups.rowCount(); ++row)
        if (groups.value(row, Nome).toString() == nome)
            seasons.append(groups.value(row, QStringLiteral("Temporada")).toString());
    Refill(cpTemporada, Sorted(seasons));
    // m_grupo is matched as text: group 7 looks for the exact text "7" in the Grupo column; no
    // match leaves no season chosen.
    const int chosen = FirstRow(groups, QStringLiteral("Grupo"), QString::number(m_grupo));
    if (chosen >= 0)
        Choose(cpTemporada, groups.value(chosen, QStringLiteral("Temporada")).toString());
}

void TEvaluationChoices::SelectAvaliador(const QString& nome)
{
    Choose(cpAvaliador, nome);
}

void TEvaluationChoices::SelectAvaliado(const QString& numero)
{
    // Only a number present in the list runs the handler; a missing number leaves cpAvaliado empty
    // and the name, nickname and details as they were.
    Choose(cpAvaliado, numero);
    if (cpAvaliado->currentIndex() >= 0)
        avaliadoChosen(QStringLiteral("Avaliado"), numero);
}

void TEvaluationChoices::SelectGrupo(const QString& numero)
{
    // As with the person, a missing group number leaves cpGrupo empty and m_grupo unchanged.
    Choose(cpGrupo, numero);
    if (cpGrupo->currentIndex() >= 0)
        grupoByNumero();
}

void TEvaluationChoices::SelectProtocolo(const QString& numero)
{
    Choose(cpProtocolo, numero);
    if (cpProtocolo->currentIndex() >= 0)
        protocoloByNumero();
}

void TEvaluationChoices::SelectIndividuo(const QString& nivel)
{
    Choose(cpIndividuo, nivel);
}

void TEvaluationChoices::ResetNiveis()
{
    // The level is kept as text; if it was "CICLISTA", it is no longer offered and Choose leaves
    // none chosen.
    const QString nivel = cpIndividuo->currentText();
    Refill(cpIndividuo, NiveisDeAptidao(false));
    Choose(cpIndividuo, nivel);
}

void TEvaluationChoices::avaliadoChosen(const QString& column, const QString& text)
{
    const TableModel& persons = *m_dm.qAvaliados();
    // The first row matching in the chosen column decides, so a nickname shared by two persons
    // takes the earlier row; all three lists are then chosen from that row.
    const int row = FirstRow(persons, column, text);
    if (row < 0)
        return;
    Choose(cpAvaliado, persons.value(row, QStringLiteral("Avaliado")).toString());
    Choose(cpNome, persons.value(row, Nome).toString());
    Choose(cpApelido, persons.value(row, QStringLiteral("Apelido")).toString());
    cpIdade->setText(QString::number(
        AgeInYears(persons.value(row, QStringLiteral("Nascimento")).toDate(), QDate::currentDate())));
    // Any value other than "F", the empty one included, shows "MASCULINO".
    cpSexo->setText(persons.value(row, QStringLiteral("Sexo")).toString() == u"F"
                        ? QStringLiteral("FEMININO")
                        : QStringLiteral("MASCULINO"));
    // Height is shown with two decimals and its padding trimmed.
    cpAltura->setText(Format("%6.2f", persons.value(row, QStringLiteral("Altura")).toDouble()).trimmed());
}

void TEvaluationChoices::grupoByNumero()
{
    const TableModel& groups = *m_dm.qGrupos();
    const int row = FirstRow(groups, QStringLiteral("Grupo"), cpGrupo->currentText());
    if (row < 0)
        return;
    // m_grupo is set before showTemporadas, which reads it to choose the season.
    m_grupo = groups.value(row, QStringLiteral("Grupo")).toInt();
    const QString nome = groups.value(row, Nome).toString();
    Choose(cpGrupoNome, nome);
    showTemporadas(nome);
}

void TEvaluationChoices::grupoByNome()
{
    const TableModel& groups = *m_dm.qGrupos();
    const QString nome = cpGrupoNome->currentText();
    // With several groups of one name, the first row decides the number, and showTemporadas then
    // chooses that row's season.
    const int row = FirstRow(groups, Nome, nome);
    if (row < 0)
        return;
    m_grupo = groups.value(row, QStringLiteral("Grupo")).toInt();
    showTemporadas(nome);
    Choose(cpGrupo, QString::number(m_grupo));
}

// Both the name and the season must match; no match leaves m_grupo and cpGrupo as they were.
void TEvaluationChoices::grupoByTemporada()
{
    const TableModel& groups = *m_dm.qGrupos();
    for (int row = 0; row < groups.rowCount(); ++row) {
        if (groups.value(row, Nome).toString() == cpGrupoNome->currentText() &&
            groups.value(row, QStringLiteral("Temporada")).toString() == cpTemporada->currentText()) {
            m_grupo = groups.value(row, QStringLiteral("Grupo")).toInt();
            // The number shown follows, so what is shown is the group taken (and kept).
            Choose(cpGrupo, QString::number(m_grupo));
            return;
        }
    }
}

void TEvaluationChoices::protocoloByNumero()
{
    const TableModel& protocols = *m_dm.qProtocolos();
    const int row = FirstRow(protocols, QStringLiteral("Protocolo"), cpProtocolo->currentText());
    if (row < 0)
        return;
    Choose(cpProtocoloNome, protocols.value(row, Nome).toString());
    const QString nivel = cpIndividuo->currentText();
    // "CICLISTA" is offered only when the protocol's TipoErgometro is "C"; the previous level is
    // chosen again, so leaving a cycle protocol while "CICLISTA" was chosen leaves no level.
    Refill(cpIndividuo,
           NiveisDeAptidao(protocols.value(row, QStringLiteral("TipoErgometro")).toString() == u"C"));
    Choose(cpIndividuo, nivel);
}

void TEvaluationChoices::protocoloByNome()
{
    const TableModel& protocols = *m_dm.qProtocolos();
    const int row = FirstRow(protocols, Nome, cpProtocoloNome->currentText());
    if (row < 0)
        return;
    // The number is chosen first, then protocoloByNumero does the rest, refreshing the levels as a
    // pick by number would.
    Choose(cpProtocolo, protocols.value(row, QStringLiteral("Protocolo")).toString());
    protocoloByNumero();
}

int TEvaluationChoices::protocolo() const
{
    // An empty current text converts to 0, which is the value when no protocol is chosen.
    return cpProtocolo->currentText().toInt();
}

QString TEvaluationChoices::avaliadorKey() const
{
    return EvaluatorKey(*m_dm.qAvaliadores(), cpAvaliador->currentText());
}

QString TEvaluationChoices::nomeAvaliado() const
{
    return cpNome->currentText();
}

std::optional<qint64> TEvaluationChoices::insert(TRecordEditor& editor, Table table, TableModel& model)
{
    // The returned key is present only when the record was stored; callers test it before
    // refilling.
    return RecordOperations(m_dm, table, model, editor).Inserir();
}

void TEvaluationChoices::NovoAvaliador()
{
    TfrmNovoAvaliador editor(m_window);
    if (!insert(editor, Table::Avaliadores, *m_dm.qAvaliadores()))
        return;
    // The list is refilled before choosing, since Choose searches the list; the evaluator is
    // chosen by name because this list holds names, not keys.
    fillAvaliadores();
    SelectAvaliador(editor.EditedRow().value(Nome).toString());
}

void TEvaluationChoices::NovoAvaliado()
{
    TfrmNovoAvaliado editor(m_window);
    if (const std::optional<qint64> key = insert(editor, Table::Avaliados, *m_dm.qAvaliados())) {
        fillAvaliados();
        // The new key, as number text, runs avaliadoChosen, which fills the name, nickname and
        // details.
        SelectAvaliado(QString::number(*key));
    }
}

void TEvaluationChoices::NovoGrupo()
{
    TfrmNovoGrupo editor(m_window);
    if (const std::optional<qint64> key = insert(editor, Table::Grupos, *m_dm.qGrupos())) {
        fillGrupos();
        SelectGrupo(QString::number(*key));
    }
}

// The protocol editor is run directly rather than through insert; after acceptance the last entry
// in the table's order is chosen, and an empty list chooses nothing.
void TEvaluationChoices::NovoProtocolo()
{
    TfrmNovoProtocolo editor(m_dm, m_window);
    editor.OpenNew();
    if (editor.exec() != QDialog::Accepted)
        return;
    fillProtocolos();
    if (cpProtocolo->count() > 0)
        SelectProtocolo(cpProtocolo->itemText(cpProtocolo->count() - 1));
}
