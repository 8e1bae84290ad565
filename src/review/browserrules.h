#pragma once

#include <QString>
#include <QStringList>

class Criteria;
struct FieldDef;

// What the evaluation browser decides, apart from its window: the titles and visibility of the
// sample columns, which column draws which graph, and the criteria the criterion dialog leaves.

// Columns of the sample grid by position (the sample model's shown columns); position 0
// (SeqAmostra) is never shown.
inline constexpr int SampleColumnCount = 35;

// The two lines of a sample column's title ("Carga" over "(W)" on a cycle ergometer, "(Km/h)" on a
// treadmill); the second is empty for one-line titles.
struct SampleTitle
{
    QString first;
    QString second;
};
SampleTitle SampleColumnTitle(int position, bool cycleErgometer);

// A cycle ergometer shows the brake load (position 4) and hides the incline, both distances, the
// speed and the time per km (positions 5 to 9); a treadmill the opposite.
bool SampleColumnShown(int position, bool cycleErgometer);

// The graph variable code a title click at the position draws: positions 3 to 33 draw codes 1 to
// 31 (position 33, "% FC Limiar1", draws code 31, the only threshold percentage with a code);
// 0 for the titles that draw nothing.
int GraphCodeOfColumn(int position);

// The criterion dialog's list, by operator digit.
const QStringList& CriterionOperators();

// How the criterion dialog was closed: "&Confirmar", "C&ancelar" or "&Remover este Critério".
enum class CriterionClose { Confirmed = 1, Cancelled = 2, Removed = 5 };

// The entry the dialog leaves for the field `name`: a value of blanks only removes it however the
// dialog closed; otherwise Confirmed stores the operator digit and the trimmed value in upper case,
// Removed removes it and Cancelled leaves the list as it was.
void ApplyCriterion(Criteria& criteria, const QString& name, int operatorIndex, const QString& value,
                    CriterionClose close);

// Why the dialog cannot take the value for the field with that operator: a number or a date
// compared as such that does not read as one ("63.5", "31/02/2024", "14/3/2024"); empty when it can
// (blanks, which remove the entry, included).
QString CriterionValueError(const FieldDef& field, int operatorIndex, const QString& value);

// An entry as the dialog shows it again: its operator (0 when there is none or it is unknown) and
// its value.
struct CriterionShown
{
    int operatorIndex = 0;
    QString value;
};
CriterionShown ShownCriterion(const Criteria& criteria, const QString& name);

// "Deseja realmente Excluir a Avaliação <n>?"
QString DeleteQuestion(int avaliacao);
