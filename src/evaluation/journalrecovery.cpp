/*
 * Runs at start-up to deal with a journal left by a test that did not end: ReadJournal fills the
 * main window's live TDados and TProtocolo, and its result picks the path. A missing journal does
 * nothing. An unreadable one is moved aside under the "ilegivel" tag, with a message naming either
 * its new name or the file that could not be renamed. A journal without samples is deleted.
 * Otherwise the evaluator is asked to recover the test, and only a refusal confirmed by a second
 * warning moves the journal aside as "descartado".
 */
#include "evaluation/journalrecovery.h"

#include "evaluation/acquisitionjournal.h"
#include "evaluation/liveevaluation.h"
#include "evaluation/mainwindow.h"
#include "store/paths.h"
#include "ui/messages.h"

#include <QFile>

namespace {

QString RecoverQuestion(const TDados& dados, const EvaluationSetup& setup)
{
    // The name typed at set-up wins; an empty one falls back to the header's Individuo.
    const QString person = setup.avaliadoNome.isEmpty() ? dados.Individuo : setup.avaliadoNome;
    return QStringLiteral(
               "Foi encontrada uma avaliação que não foi encerrada:\r\rAvaliação: %1\rAvaliado: %2\r"
               "Data: %3\rAmostras coletadas: %4\r\rDeseja recuperar esta avaliação?")
        .arg(dados.Avaliacao)
        .arg(person, dados.Data.toString(QStringLiteral("dd/MM/yyyy hh:mm")))
        .arg(dados.NumAmostras);
}

QString DiscardQuestion(const TDados& dados)
{
    return QStringLiteral("As %1 amostras da avaliação %2 serão perdidas.\rConfirma?")
        .arg(dados.NumAmostras)
        .arg(dados.Avaliacao);
}

QString MovedAsideText(const QString& aside)
{
    return QStringLiteral("O diário da avaliação interrompida não pôde ser lido.\rEle foi guardado como\r") +
           aside;
}

QString NotMovedText(const QString& file)
{
    return QStringLiteral("Não foi possível renomear o diário da avaliação interrompida\r") + file;
}

bool Ask(const QString& text, ui::MessageIcon icon, QWidget* parent)
{
    // True only when Yes is the button returned; any other answer counts as no.
    return ui::ShowMessage(
               {QStringLiteral("Aerion"), icon, ui::MessageButton::Yes | ui::MessageButton::No, text},
               parent) == ui::MessageButton::Yes;
}

} // namespace

void RecoverInterruptedTest(TfrmPrincipal& window)
{
    const QString file = JournalFile(Paths().configFolder);
    TDados& dados = window.dados();
    JournalExtras extras;
    switch (ReadJournal(file, dados, window.protocolo(), extras)) {
    case JournalState::Missing:
        return;
    case JournalState::Unreadable: {
        const QString aside = MoveJournalAside(file, QStringLiteral("ilegivel"));
        // MoveJournalAside returns an empty name when the rename failed, so the message then names
        // the file left in place.
        ui::ShowError(aside.isEmpty() ? NotMovedText(file) : MovedAsideText(aside), &window);
        return;
    }
    case JournalState::Read:
        break;
    }
    // Stopped before its first sample: nothing to lose.
    if (dados.NumAmostras == 0) {
        QFile::remove(file);
        return;
    }
    if (Ask(RecoverQuestion(dados, extras.setup), ui::MessageIcon::Question, &window)) {
        if (window.evaluation().endRecoveredTest(extras.setup, extras.heartRateLog))
            QFile::remove(file);
        return;
    }
    // Not confirmed: the journal stays, and the next start asks again.
    if (Ask(DiscardQuestion(dados), ui::MessageIcon::Warning, &window) &&
        MoveJournalAside(file, QStringLiteral("descartado")).isEmpty())
        ui::ShowError(NotMovedText(file), &window);
    // Reached only after recovery was refused, whether or not the discard was confirmed: the
    // records loaded from the journal are cleared so the station starts empty.
    ClearDados(dados, ClearAll, -1, MaxAmostras);
}
