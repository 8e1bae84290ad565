/*
 * Runs the shared checks that gate closing a header window: the mass and fat field exits, then
 * CheckStart over what the choices and fields show, then the load of the chosen protocol. Each
 * failure shows its message and returns nullopt, so the caller stays open.
 */
#include "evaluationform/headerchecks.h"

#include "evaluationform/evaluationchoices.h"
#include "store/datamodule.h"
#include "ui/messages.h"
#include "ui/windowparts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

std::optional<TProtocolo> CheckHeader(TfrmDM& dm, const TEvaluationChoices& c, const HeaderFields& fields,
                                      FieldExits& exits, QWidget* dialog)
{
    // A field left with a refused value keeps the window open, as leaving the field would.
    exits.discard();
    if (!exits.run([&] {
            return CheckNumberField(fields.peso, PesoExit, dialog) &&
                   CheckNumberField(fields.gordura, GorduraExit, dialog);
        }))
        return std::nullopt;

    const int numero = c.protocolo();
    const StartVerdict verdict =
        CheckStart({c.cpAvaliado->currentIndex() >= 0, c.cpGrupo->currentIndex() >= 0, fields.peso->text(),
                    c.cpAltura->text(), fields.fcRepouso->value(), fields.gordura->text(),
                    c.cpIndividuo->currentIndex() >= 0, numero,
                    dm.qProtocolos()->findRow(QStringLiteral("Protocolo"), numero) >= 0});
    // The mass text is written back before the failure test, so a later failure still leaves the
    // rewritten mass shown.
    fields.peso->setText(verdict.peso);
    if (verdict.failure) {
        ui::ShowWarning(verdict.failure->text, dialog);
        // The control is found by object name among the dialog's children, which is why the
        // controls are given names such as "cpPeso".
        if (auto* control = dialog->findChild<QWidget*>(verdict.failure->control))
            control->setFocus();
        return std::nullopt;
    }

    TProtocolo protocolo;
    protocolo.Protocolo = numero;
    if (!dm.LoadProtocolo(protocolo)) {
        ui::ShowError(QStringLiteral("Erro ao carregar Protocolo") + QString::number(numero), dialog);
        return std::nullopt;
    }
    return protocolo;
}
