/*
 * Maps a protocol record to rows of PROTOCOLOS and PROTOCOLOSESTAGIOS and back, and rewrites the
 * stage numbers of an evaluation's samples. ReadProtocolo reads the header row, then the stages
 * through ReadEstagios, and calls FillProtocolo only after both reads succeed. WriteProtocolo
 * inserts or updates the header, deletes every stage row of the protocol and inserts stages 1 to
 * the clamped count through one prepared statement. WriteRenumberedStages reads the samples'
 * TempoTotal in rowid order, asks RenumberedStages for their stages and writes each one back by
 * rowid. None of these functions begins or commits a transaction.
 */
#include "store/protocolrows.h"

#include "core/stages.h"
#include "store/sqlvalues.h"

#include <QSqlQuery>
#include <algorithm>
#include <optional>

namespace {

// A null QChar gives an empty string rather than a one-character string holding U+0000, so an
// unset type is stored as empty text.
QString OneLetter(QChar letter)
{
    return letter.isNull() ? QString() : QString(letter);
}

Outcome InsertEstagio(QSqlQuery& insert, int protocolo, int estagio, const TEstagio& e)
{
    // Positional values in the column order of the prepared INSERT in WriteProtocolo; reordering
    // either one shifts every value into the wrong column.
    const QVariantList values{protocolo,   estagio,     e.Duracao, e.DuracaoFim, e.Carga,
                              e.CargaKgfm, e.CargaIncr, e.RPM,     e.Inclinacao, e.InclinacaoIncr};
    // Binding by index on the already prepared statement replaces the previous stage's values, so
    // one statement serves every stage.
    for (int i = 0; i < values.size(); ++i)
        insert.bindValue(i, values[i]);
    return Run(insert);
}

// The stages of a protocol in Estagio order; nothing when they cannot be read.
std::optional<QList<TEstagio>> ReadEstagios(const QSqlDatabase& db, int protocolo)
{
    QSqlQuery query(db);
    // The rows are read once, front to back, so the query does not need to keep earlier rows.
    query.setForwardOnly(true);
    if (!Run(query,
             QStringLiteral("SELECT Duracao, DuracaoFim, Carga, CargaKgfm, CargaIncr, RPM, Inclinacao, "
                            "InclinacaoIncr FROM PROTOCOLOSESTAGIOS WHERE Protocolo = ? ORDER BY Estagio"),
             {protocolo}))
        return std::nullopt;
    QList<TEstagio> estagios;
    // ORDER BY Estagio puts stage 1 at list index 0. A protocol with no stage rows yields an empty
    // list, which still counts as success.
    while (query.next()) {
        TEstagio e;
        e.Duracao = query.value(0).toInt();
        e.DuracaoFim = query.value(1).toInt();
        e.Carga = query.value(2).toDouble();
        e.CargaKgfm = query.value(3).toDouble();
        e.CargaIncr = query.value(4).toDouble();
        e.RPM = query.value(5).toInt();
        e.Inclinacao = query.value(6).toDouble();
        e.InclinacaoIncr = query.value(7).toDouble();
        estagios.append(e);
    }
    return estagios;
}

} // namespace

bool ReadProtocolo(const QSqlDatabase& db, TProtocolo& protocolo)
{
    QSqlQuery query(db);
    // No matching row (next() false) and a failed query both return false before the record is
    // touched.
    if (!Run(query,
             QStringLiteral("SELECT Protocolo, Nome, TipoErgometro, TipoEstagio, NumEstagios, UnidCarga, "
                            "DuracaoTotal FROM PROTOCOLOS WHERE Protocolo = ?"),
             {protocolo.Protocolo}) ||
        !query.next())
        return false;
    ProtocoloRow row;
    row.Protocolo = query.value(0).toInt();
    row.Nome = query.value(1).toString();
    row.TipoErgometro = query.value(2).toString();
    row.TipoEstagio = query.value(3).toString();
    row.NumEstagios = query.value(4).toInt();
    row.UnidCarga = query.value(5).toString();
    row.DuracaoTotal = query.value(6).toInt();
    // The stages are looked up by the number read from the row, which equals the number the query
    // was given.
    const std::optional<QList<TEstagio>> estagios = ReadEstagios(db, row.Protocolo);
    if (!estagios)
        return false;
    FillProtocolo(protocolo, row, *estagios);
    return true;
}

Outcome WriteProtocolo(const QSqlDatabase& db, const TProtocolo& p, bool isNew)
{
    // TipoErgometro comes before NumEstagios, and TipoEstagio after it, in both the INSERT and the
    // UPDATE column lists. The UPDATE appends p.Protocolo for its WHERE, so SET Protocolo rewrites
    // the number to the value it already has.
    const QVariantList values{
        p.Protocolo, p.Nome,        OneLetter(p.TipoErgometro), p.NumEstagios, OneLetter(p.TipoEstagio),
        p.UnidCarga, p.DuracaoTotal};
    if (isNew) {
        if (Outcome inserted = Run(db,
                                   QStringLiteral("INSERT INTO PROTOCOLOS (Protocolo, Nome, TipoErgometro, "
                                                  "NumEstagios, TipoEstagio, UnidCarga, DuracaoTotal) "
                                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                   values);
            !inserted)
            return inserted;
    } else {
        QSqlQuery update(db);
        if (Outcome updated =
                Run(update,
                    QStringLiteral("UPDATE PROTOCOLOS SET Protocolo = ?, Nome = ?, TipoErgometro = ?, "
                                   "NumEstagios = ?, TipoEstagio = ?, UnidCarga = ?, DuracaoTotal = ? "
                                   "WHERE Protocolo = ?"),
                    values + QVariantList{p.Protocolo});
            !updated)
            return updated;
        // The UPDATE succeeds even when no row has that number, so a count of zero is the only
        // sign that the protocol is not stored.
        if (update.numRowsAffected() == 0)
            return Outcome::failure(QStringLiteral("Erro ao alterar Protocolo.\rProtocolo não encontrado!"));
    }
    // Every old stage row is removed first, so stages beyond a reduced NumEstagios do not survive
    // the rewrite.
    if (Outcome cleared = DeleteEstagios(db, p.Protocolo); !cleared)
        return cleared;
    QSqlQuery insert(db);
    if (Outcome prepared = Prepare(
            insert, QStringLiteral("INSERT INTO PROTOCOLOSESTAGIOS (Protocolo, Estagio, Duracao, DuracaoFim, "
                                   "Carga, CargaKgfm, CargaIncr, RPM, Inclinacao, InclinacaoIncr) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        !prepared)
        return prepared;
    // A NumEstagios above MaxEstagios writes only MaxEstagios stages, and zero or a negative count
    // writes none. Estagios is read from index 1, matching the stored Estagio numbers.
    const int count = std::clamp(p.NumEstagios, 0, MaxEstagios);
    for (int s = 1; s <= count; ++s)
        if (Outcome inserted = InsertEstagio(insert, p.Protocolo, s, p.Estagios[s]); !inserted)
            return inserted;
    return Outcome::success();
}

Outcome DeleteEstagios(const QSqlDatabase& db, const QVariant& protocolo)
{
    return Run(db, QStringLiteral("DELETE FROM PROTOCOLOSESTAGIOS WHERE Protocolo = ?"), {protocolo});
}

Outcome WriteRenumberedStages(const QSqlDatabase& db, const TProtocolo& protocolo, int avaliacao)
{
    QSqlQuery samples(db);
    samples.setForwardOnly(true);
    if (Outcome ran =
            Run(samples,
                QStringLiteral(
                    "SELECT rowid, TempoTotal FROM AVALIACOESDADOS WHERE Avaliacao = ? ORDER BY rowid"),
                {avaliacao});
        !ran)
        return ran;
    QList<qint64> rows;
    QList<int> tempoTotal;
    while (samples.next()) {
        rows.append(samples.value(0).toLongLong());
        tempoTotal.append(samples.value(1).toInt());
    }
    // The loop below indexes stages by sample position, so this relies on one stage being returned
    // per TempoTotal, in the same order.
    const QList<int> stages = RenumberedStages(protocolo, tempoTotal);
    QSqlQuery update(db);
    if (Outcome prepared =
            Prepare(update, QStringLiteral("UPDATE AVALIACOESDADOS SET Estagio = ? WHERE rowid = ?"));
        !prepared)
        return prepared;
    // Each sample is updated by its own run. A failure returns at once and leaves the rows already
    // updated for the caller's transaction to keep or undo.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        update.bindValue(0, stages[i]);
        update.bindValue(1, rows[i]);
        if (Outcome updated = Run(update); !updated)
            return updated;
    }
    return Outcome::success();
}
