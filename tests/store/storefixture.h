#pragma once

// Helpers of the store tests: a database folder, the data module on it, rows and evaluations.

#include "core/records.h"
#include "store/datamodule.h"
#include "store/progress.h"
#include "support/files.h"
#include "support/progressrecorder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <memory>
#include <optional>

// Records the messages the data module reports.
struct SinkRecorder
{
    QStringList messages;
    TfrmDM::MessageSink sink()
    {
        return [this](const QString& message) { messages.append(message); };
    }
};

inline QByteArray FileChecksum(const QString& path)
{
    return QCryptographicHash::hash(ReadFile(path), QCryptographicHash::Sha256);
}

// A connection of the test's own to a database file, for setting up and inspecting it directly.
class RawDb
{
public:
    explicit RawDb(const QString& path) : m_name(QUuid::createUuid().toString())
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(path);
        m_db.open();
    }
    ~RawDb()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase& db() { return m_db; }

    // Runs a statement with positional values; fails the test when it does not run.
    void exec(const QString& statement, const QVariantList& values = {})
    {
        QSqlQuery query(m_db);
        QVERIFY2(query.prepare(statement), qPrintable(query.lastError().text() + " in " + statement));
        for (const QVariant& value : values)
            query.addBindValue(value);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text() + " in " + statement));
    }
    // The first column of every row of a query.
    QVariantList column(const QString& statement, const QVariantList& values = {})
    {
        QSqlQuery query(m_db);
        query.prepare(statement);
        for (const QVariant& value : values)
            query.addBindValue(value);
        QVariantList result;
        if (query.exec())
            while (query.next())
                result.append(query.value(0));
        return result;
    }
    QVariant scalar(const QString& statement, const QVariantList& values = {})
    {
        const QVariantList all = column(statement, values);
        return all.isEmpty() ? QVariant() : all.front();
    }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// Every stored value of one evaluation (its row, then its samples in stored order), for comparing
// before and after.
inline QVariantList EvaluationSnapshot(const QString& file, int avaliacao)
{
    RawDb raw(file);
    QVariantList values;
    for (const char* table : {"AVALIACOES", "AVALIACOESDADOS"}) {
        QSqlQuery query(raw.db());
        query.prepare(QString("SELECT * FROM ") + table + " WHERE Avaliacao = ? ORDER BY rowid");
        query.addBindValue(avaliacao);
        query.exec();
        while (query.next())
            for (int i = 0; i < query.record().count(); ++i)
                values.append(query.value(i));
    }
    return values;
}

// A temporary folder holding "aerion.db".
struct DbFolder
{
    QTemporaryDir dir;
    QString file() const { return dir.filePath(QStringLiteral("aerion.db")); }
};

// The data module on a new database of its own, made afresh for each test, its messages recorded.
struct StoreCase
{
    DbFolder folder;
    SinkRecorder sink;
    TfrmDM dm{folder.file(), sink.sink()};
};

// An evaluation of n samples every 10 s with recognisable values.
inline std::unique_ptr<TDados> MakeEvaluation(int avaliacao, int samples)
{
    auto dados = std::make_unique<TDados>();
    dados->Avaliacao = avaliacao;
    dados->Avaliado = 1;
    dados->Grupo = 0;
    dados->Data = QDateTime(QDate(2024, 3, 14), QTime(9, 30));
    dados->Avaliador = QStringLiteral("1");
    dados->Idade = 30;
    dados->Sexo = u'M';
    dados->Peso = 70.5;
    dados->Gordura = 12.5;
    dados->Individuo = QStringLiteral("ATIVO/ATLETA");
    dados->FCLimiar = 150;
    dados->FCLimiar1 = 128;
    dados->VO2Maximo = 45;
    dados->NumAmostras = samples;
    for (int k = 1; k <= samples; ++k) {
        TAmostra& a = dados->Amostras[k];
        a.SeqAmostra = k;
        a.Estagio = 1 + (k - 1) / 6;
        a.TempoTotal = 10 * k;
        a.Carga = 8 + 0.5 * a.Estagio;
        a.VE = 20 + k * 0.25;
        a.FC = static_cast<quint16>(90 + k % 100);
        a.DifFC = static_cast<qint16>(k % 2 ? 1 : -1);
        a.VO2RelCarga = 30 + k * 0.01;
        a.PFCLimiar1 = k * 0.5;
    }
    return dados;
}

inline EvaluationRowExtras MakeExtras()
{
    EvaluationRowExtras extras;
    extras.Protocolo = 1;
    extras.TipoTeste = QStringLiteral("MÁXIMO");
    extras.TipoErgometro = QStringLiteral("ESTEIRA");
    extras.AquisicaoFC = QStringLiteral("AUTOMÁTICA");
    extras.Observacao = QStringLiteral("SEM QUEIXAS|0.027000");
    extras.UnidCarga = QStringLiteral("km/h");
    extras.FCMaximaIdade = 190;
    return extras;
}
