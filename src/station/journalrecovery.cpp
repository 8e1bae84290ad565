/*
 * Walks every kept journal in the configuration folder and, one at a time, reads it into the main
 * window's live records and asks the evaluator what to do with it. A readable journal with samples
 * is either recovered through the live evaluation's end of test or, when refused, cleared from the
 * live records; an unreadable one is moved aside; one without samples is deleted. Each offered
 * journal's file is finally settled by the fate its test reached, with an error shown when it
 * cannot be renamed.
 */
#include "station/journalrecovery.h"

#include "evaluation/acquisitionjournal.h"
#include "evaluation/liveevaluation.h"
#include "station/mainwindow.h"
#include "store/datamodule.h"
#include "store/paths.h"
#include "ui/messages.h"

#include <QFile>
#include <algorithm>

namespace {

QString RecoverQuestion(const TDados& dados, const EvaluationSetup& setup, int journalNumber)
{
    // The evaluation's own name comes first; the header's Individuo is used only when that name is
    // empty.
    const QString person = setup.avaliadoNome.isEmpty() ? dados.Individuo : setup.avaliadoNome;
    // Empty when the journal keeps its number; otherwise both numbers are shown, e.g. journal 12
    // stored as 15 reads " (será salva como Avaliação 15, pois o número 12 já foi usado)". It
    // relies on dados.Avaliacao having been raised before the call.
    const QString renumbered =
        journalNumber == dados.Avaliacao
            ? QString()
            : QStringLiteral(" (será salva como Avaliação %1, pois o número %2 já foi usado)")
                  .arg(dados.Avaliacao)
                  .arg(journalNumber);
    return QStringLiteral(
               "Foi encontrada uma avaliação que não foi encerrada:\r\rAvaliação: %1%2\rAvaliado: %3\r"
               "Data: %4\rAmostras coletadas: %5\r\rDeseja recuperar esta avaliação?")
        .arg(journalNumber)
        .arg(renumbered, person, dados.Data.toString(QStringLiteral("dd/MM/yyyy hh:mm")))
        .arg(dados.NumAmostras);
}

QString DiscardQuestion(const TDados& dados, int journalNumber)
{
    return QStringLiteral("As %1 amostras da avaliação %2 serão perdidas.\rConfirma?")
        .arg(dados.NumAmostras)
        .arg(journalNumber);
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

bool Ask(const QString& text, ui::MessageIcon icon, ui::MessageButton defaultButton, QWidget* parent)
{
    // Any answer but Yes, closing the box included, counts as no.
    return ui::ShowMessage({QStringLiteral("Aerion"), icon, ui::MessageButton::Yes | ui::MessageButton::No,
                            text, defaultButton},
                           parent) == ui::MessageButton::Yes;
}

// One kept journal: offered, stored, set aside or left for the next start.
void OfferJournal(station::TfrmPrincipal& window, const QString& file)
{
    TDados& dados = window.dados();
    JournalExtras extras;
    // ReadJournal fills the window's live records directly, so what it read stays in them until
    // the test ends or they are cleared.
    switch (ReadJournal(file, dados, window.protocolo(), extras)) {
    case JournalState::Missing:
        return;
    case JournalState::Unreadable: {
        // An empty result means the rename failed; the message then names the original file
        // instead.
        const QString aside = MoveJournalAside(file, QStringLiteral("ilegivel"));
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
    // Its number may have gone to a test stored since (the journal of a failed store is set aside
    // by the next test, which takes the same number): storing over it would discard that test.
    const int journalNumber = dados.Avaliacao;
    // Example: a journal numbered 12 while the next free key is 15 is stored as 15; with a next
    // key of 12 or lower it keeps 12.
    dados.Avaliacao = int(std::max<qint64>(dados.Avaliacao, window.dataModule().NextKey(Table::Avaliacoes)));
    TestFate fate = TestFate::Kept;
    if (Ask(RecoverQuestion(dados, extras.setup, journalNumber), ui::MessageIcon::Question,
            ui::MessageButton::None, &window)) {
        // The fate comes from ending the recovered test, so the store's outcome decides what
        // SettleJournal does with the file.
        fate = window.evaluation().endRecoveredTest(extras.setup, extras.heartRateLog, file);
    } else {
        // Not confirmed: the journal stays, and the next start asks again.
        if (Ask(DiscardQuestion(dados, journalNumber), ui::MessageIcon::Warning, ui::MessageButton::No,
                &window))
            fate = TestFate::Discarded;
        // Cleared whether the discard was confirmed or not, so the next journal or test starts
        // from empty records; only the fate differs, Kept leaving the journal for the next start.
        ClearDados(dados, ClearAll, -1, MaxAmostras);
    }
    if (!SettleJournal(file, fate))
        ui::ShowError(NotMovedText(file), &window);
}

} // namespace

void RecoverInterruptedTest(station::TfrmPrincipal& window)
{
    for (const QString& file : KeptJournals(Paths().configFolder))
        OfferJournal(window, file);
}
