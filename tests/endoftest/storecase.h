#pragma once

// A store ready to take evaluations: the data module on a new database, the progress and the
// messages recorded, the test-type question answered from a script, saved evaluations counted and
// exports noted.

#include "endoftest/storeevaluation.h"
#include "store/storefixture.h"
#include "support/evaluationcases.h"
#include "support/messagerecorder.h"

#include <QDir>

// Runs `onCaption` for every caption shown, as the progress window would show it.
class WatchedProgress : public ProgressRecorder
{
public:
    std::function<void(const QString&)> onCaption;
    void setCaption(const QString& caption) override
    {
        ProgressRecorder::setCaption(caption);
        if (onCaption)
            onCaption(caption);
    }
};

struct ReviewStore
{
    StoreCase store;
    WatchedProgress progress;
    MessageRecorder messages;
    QList<std::optional<TipoTeste>> answers; // one per question; Máximo when the script runs out
    int questions = 0;
    int saved = 0;
    QList<int> exported;
    StoreServices services;

    ReviewStore()
    {
        store.dm.setProgress(&progress);
        services.dm = &store.dm;
        services.askTestType = [this]() -> std::optional<TipoTeste> {
            ++questions;
            return answers.isEmpty() ? std::optional(TipoTeste::Maximo) : answers.takeFirst();
        };
        services.countSaved = [this] { ++saved; };
        services.exportAfterStore = [this](const TDados& dados) { exported.append(dados.Avaliacao); };
        services.logsFolder = QDir(store.folder.dir.path()).filePath(QStringLiteral("Documentos/Logs/"));
    }

    QString file() const { return store.folder.file(); }

    QVariantList snapshot(int avaliacao) { return EvaluationSnapshot(file(), avaliacao); }

    // One column of the stored evaluation row.
    QVariant row(int avaliacao, const QString& column)
    {
        RawDb raw(file());
        return raw.scalar(QStringLiteral("SELECT %1 FROM AVALIACOES WHERE Avaliacao = ?").arg(column),
                          {avaliacao});
    }
};
