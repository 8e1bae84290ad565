#pragma once

#include "core/records.h"
#include "store/fields.h"
#include "store/outcome.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <functional>
#include <optional>

// The AVALIACOES values that storing an evaluation works out itself; every other column of the row
// comes from the TDados header.
struct EvaluationRowExtras
{
    qint32 Protocolo = 0;
    QString TipoTeste;     // "MÁXIMO" or "SUBMÁXIMO"
    QString TipoErgometro; // "CICLO" or "ESTEIRA"
    QString AquisicaoFC;   // "AUTOMÁTICA" or "MANUAL"
    QString Observacao;    // the observations, "|" and the calibration index
    QString UnidCarga;     // the protocol's load unit
    qint32 FCMaximaIdade = 0;
    qint32 CargaMaxTempoSeg = 0; // TempoTotal of sample CargaMaxAmostra
    qint32 CargaMaxTempoMin = 0; // that in whole minutes
};

enum class EvaluationWrite {
    Append,  // a new evaluation: its number must not be in use
    Replace, // the evaluation's row and samples are replaced (or written when they are missing)
};

// The stored columns of a sample, in the order the sample grid shows them (pVO2CARGA is worked out
// again on reading; VEBruto and FCMed are not kept).
QStringList SampleColumns();

// Every column of one evaluation's stored samples, in stored order; the evaluation's number is
// the one value to bind.
QString SamplesSelectStatement();

// The insert of one AVALIACOESDADOS row, prepared once and run for every sample.
class SampleWriter
{
public:
    explicit SampleWriter(const QSqlDatabase& db);
    Outcome prepare();
    Outcome write(qint32 avaliacao, const TAmostra& amostra);

private:
    QSqlQuery m_query;
    QStringList m_placeholders;
};

// Writes the evaluation dados.Avaliacao: its AVALIACOES row and samples 1 to NumAmostras, after
// removing what was stored of it (Replace) or checking that its number is free (Append). Run it
// inside one transaction, so that a failure leaves nothing of it changed; other evaluations are
// never touched. onSample, when given, is told the number of each sample written.
Outcome WriteEvaluationRows(const QSqlDatabase& db, const TDados& dados, const EvaluationRowExtras& extras,
                            EvaluationWrite mode, const std::function<void(int)>& onSample = {});

// Removes the samples and the row of one evaluation (inside the caller's transaction).
Outcome DeleteEvaluationRows(const QSqlDatabase& db, int avaliacao);

// Fills samples 1 onwards of dados with the stored samples of the evaluation, in stored order,
// after clearing samples -1 to 17280 and setting NumAmostras; the header is not touched except for
// NumAmostras. pVO2CARGA is filled as the sample grid shows it (0 when it shows nothing). More
// than 17280 samples: "Limite de sobreposição atingido!\rSelecione menos avaliações e tente
// novamente", with the first 17280 loaded.
Outcome ReadSamples(const QSqlDatabase& db, int avaliacao, TDados& dados);

// The same from rows already read, whose values follow `fields` (the sample model's rows, with
// pVO2CARGA as the grid shows it, null for nothing).
Outcome SamplesFromRows(const QList<FieldDef>& fields, const QList<QVariantList>& rows, TDados& dados);

// VO2Maximo of the stored evaluation; 0 when it is not stored.
Outcome StoredVO2Maximo(const QSqlDatabase& db, int avaliacao, double& vo2Maximo);

// pVO2CARGA as shown with the samples: VO2RelCarga in percent of VO2Maximo, at most 100; nothing
// when VO2Maximo is not above 0.
std::optional<double> ShownPVO2Carga(double vo2RelCarga, double vo2Maximo);
