#pragma once

// Helpers of the registry tests: a station folder with its database, the data module on it, the
// recorded messages, the controls of a window, and the driving of modal windows.

#include "registries/protocolrules.h"
#include "store/datamodule.h"
#include "store/paths.h"
#include "support/messagerecorder.h"
#include "support/progressrecorder.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

struct RegistryFixture
{
    QTemporaryDir dir;
    std::unique_ptr<TfrmDM> dm;
    MessageRecorder messages;
    ProgressRecorder progress;

    RegistryFixture()
    {
        InstallStationPaths(StationPaths::underRoot(dir.path()));
        dm = std::make_unique<TfrmDM>(Paths().databaseFile);
        dm->setProgress(&progress);
    }
    ~RegistryFixture() { dm->setProgress(nullptr); }

    // An evaluation that refers to the person, group, protocol and evaluator given.
    void addEvaluation(int avaliacao, int avaliado, int grupo, int protocolo, int avaliador)
    {
        QVERIFY(dm->InsertRow(Table::Avaliacoes, {{"Avaliacao", avaliacao},
                                                  {"Avaliado", avaliado},
                                                  {"Grupo", grupo},
                                                  {"Protocolo", protocolo},
                                                  {"Avaliador", QString::number(avaliador)}}));
    }
    void addRow(Table table, const QVariantMap& values) { QVERIFY(dm->InsertRow(table, values)); }
    // A protocol stored as the editor stores it, numbered p.Protocolo.
    void addProtocol(TProtocolo p)
    {
        CompleteForSaving(p);
        QVERIFY(dm->SaveProtocolo(p, true));
    }
};

// The control of that name in the window itself, not in an editor window it owns.
template <typename T> T* Control(QWidget& window, const char* name)
{
    for (T* control : window.findChildren<T*>(QLatin1String(name)))
        if (control->window() == &window)
            return control;
    return nullptr;
}

inline QLineEdit* Field(QWidget& window, const char* name)
{
    return Control<QLineEdit>(window, name);
}

inline QPushButton* Button(QWidget& window, const char* name)
{
    return Control<QPushButton>(window, name);
}

// Runs `drive` on the modal dialog that the code about to run opens, once it is shown; `drive`
// must close it.
inline void WhenModal(std::function<void(QDialog*)> drive)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, drive = std::move(drive)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        drive(dialog);
    });
    poll->start();
}
