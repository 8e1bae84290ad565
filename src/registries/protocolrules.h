#pragma once

#include "core/loadunits.h"
#include "core/records.h"
#include "ui/fieldexit.h"

#include <QString>
#include <QStringList>

class TableModel;

// The rules of the protocol editor: what a stage field accepts, when a shown stage differs from the
// working copy, how regular stages follow from the first, and what a protocol gets before it is
// stored. The editor window only shows and reads its controls; everything it decides is here.

inline constexpr int MaxEditorEstagios = 60;
// 1440 minutes: the longest protocol the station runs.
inline constexpr int MaxDuracaoTotal = 86400;
inline constexpr int DuracaoPasso = 30;

inline const QString DuracaoMultiplaText =
    QStringLiteral("A Duração informada deve ser múltipla de 30 seg.!");
inline const QString DuracaoTotalText =
    QStringLiteral("A Duração Total do Protocolo não pode ser maior que 1440 minutos!");
inline const QString CargaInvalidaText = QStringLiteral("A Carga informada não é válida!");
inline const QString CargaIncrInvalidaText = QStringLiteral("O Incremento de Carga informado não é válido!");
inline const QString InclinacaoInvalidaText = QStringLiteral("A Inclinação informada não é válida!");
inline const QString InclinacaoIncrInvalidaText =
    QStringLiteral("O Incremento da Inclinação informado não é válido!");
inline const QString EstagioIncorretoText =
    QStringLiteral("A Configuração do Estágio está incorreta. Verifique!");

// The units a kind of ergometer offers: "kgfm", "watts" for the cycle ('C'), "km/h" for the treadmill.
QStringList UnidadesDe(QChar tipoErgometro);

// Duration: empty becomes "30"; a multiple of 30 is kept as typed (a text that is not a number
// reads as 0); anything else is refused.
FieldExit DuracaoExit(const QString& text);
// Load and load increment: empty becomes "0,00"; a number of at least 0 is shown with two decimals.
// Incline and its increment: the same, from 0 to 100.
FieldExit CargaExit(const QString& text);
FieldExit CargaIncrExit(const QString& text);
FieldExit InclinacaoExit(const QString& text);
FieldExit InclinacaoIncrExit(const QString& text);

// The protocol's length with stage `atual` lasting `duracao` (the value in the field): a regular
// protocol repeats that duration on every stage, an irregular one sums its stages.
qint64 DuracaoTotal(const TProtocolo& protocolo, int atual, int duracao);

// A stage as the editor shows it. A number field whose text is not a number reads as -1.
struct EstagioShown
{
    int Duracao = 0;
    QString UnidCarga;
    double Carga = 0; // in UnidCarga
    double CargaIncr = 0;
    int RPM = 0;
    double Inclinacao = 0;
    double InclinacaoIncr = 0;
};

// The number in a field's text, -1 when it is not one.
double ShownNumber(const QString& text);

// Whether the shown stage equals stage s of the working copy as the editor would show it: same
// duration, same unit as the protocol's, and the same two-decimal values (the load from the field
// of the shown unit).
bool SameAsStored(const EstagioShown& shown, const TProtocolo& protocolo, int s);

// What "Aplicar" checks, read from the controls.
struct EstagioForm
{
    QString Carga;
    QString CargaIncr;
    QString Inclinacao;
    QString InclinacaoIncr;
    int RPM = 0;
    bool CargaIncrEnabled = false;
    bool InclinacaoEnabled = false;
    bool InclinacaoIncrEnabled = false;
    bool RPMEnabled = false;
};

// The five checks of a stage before it is stored: the load is a number of at least 0, and above 0
// when the protocol has a single stage; a treadmill stage that is not the last raises its speed or
// its incline; the incline and its increment (when enabled) are numbers of at least 0; a cycle
// stage has a cadence.
bool EstagioAceitavel(const EstagioForm& form, int numEstagios);

// Stores the shown stage into stage s (the load into the field of its unit), makes its unit the
// protocol's, and, on stage 1 of a regular protocol, derives the stages after it.
void StoreEstagio(TProtocolo& protocolo, int s, const EstagioShown& shown);

// Stages after `from` up to the last follow from it: duration, cadence and increments are copied,
// load and incline grow by the increments of the stage before.
void DeriveEstagios(TProtocolo& protocolo, int from);

// A new number of stages (below 1 counts as 1). More stages: a regular protocol derives them all
// from stage 1; an irregular one derives the added ones from its former last stage when
// deriveAdded, else leaves them zero. Fewer: the stages dropped are cleared.
void SetNumEstagios(TProtocolo& protocolo, int numEstagios, bool deriveAdded);

// Whether the protocol's stages can all be stored: a cycle protocol entered in watts has no brake
// load for a stage that asks for watts at 0 rpm. Returns that stage, or 0 when there is none.
// (A stage of 0 W at 0 rpm is 0 kgf, so it is accepted.)
int EstagioSemConversao(const TProtocolo& protocolo);

// Fills what is stored besides the entered values: DuracaoFim of every stage and DuracaoTotal;
// for a cycle in watts CargaKgfm = Carga / 0.98 / RPM, in kgfm Carga = CargaKgfm * 0.98 * RPM; a
// treadmill's CargaKgfm is 0. A division by 0 rpm gives 0, never an infinity.
void CompleteForSaving(TProtocolo& protocolo);

// Whether a protocol of that name (in any case) is in the list.
bool NomeProtocoloExiste(const TableModel& protocolos, const QString& nome);
