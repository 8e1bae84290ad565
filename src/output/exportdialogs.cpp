/*
 * Holds the pieces the export windows share: the save dialog, the desktop opener, the offer to
 * open a written workbook, the template check, the ergometer-mismatch question and the export
 * folder. The save dialog and the opener are each reached through a replaceable std::function kept
 * in a function-local static, so tests can swap them and an empty function restores the real one.
 * An export calls CheckedTemplate first and GoOnWithTemplate on its result. ChooseSaveFile comes
 * before the write, and OfferToShowExport after it.
 */
#include "output/exportdialogs.h"

#include "core/texthelpers.h"
#include "output/templates.h"
#include "store/paths.h"
#include "ui/messages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <QUrl>

namespace {

const QString TemplateWithoutSheet = QStringLiteral("Não foi possível encontrar a planilha Entrada de dados "
                                                    "no Modelo selecionado! A exportação será cancelada.");

// "xlsx" of "Pasta de Trabalho do Excel (*.xlsx)".
QString FilterExtension(const QString& filter)
{
    // Captures the text after "(*." up to a space, ";" or ")". "Arquivo de Texto (tabulado)
    // (*.txt)" gives "txt", because "(tabulado)" has no "(*.". A filter without that pattern gives
    // an empty suffix.
    static const QRegularExpression pattern(QStringLiteral(R"(\(\*\.([^)\s;]+)\))"));
    return pattern.match(filter).captured(1);
}

QString RunSaveDialog(QWidget* parent, const SaveRequest& request)
{
    QFileDialog dialog(parent, QStringLiteral("Salvar como"), request.folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.filters);
    // value() gives an empty filter for an out-of-range position instead of failing.
    const QString filter = request.filters.value(request.filter);
    dialog.selectNameFilter(filter);
    dialog.setDefaultSuffix(FilterExtension(filter));
    // Keeps the default suffix in step with the filter the user switches to, so a bare name gets
    // the extension of the filter shown when accepting.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& chosen) { dialog.setDefaultSuffix(FilterExtension(chosen)); });
    dialog.selectFile(request.fileName);
    // Both a cancel and an empty selection give the empty path that callers treat as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool OpenWithDesktop(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// A local static is initialised on first use, so the real dialog is in place before any caller or
// test replacement touches it.
SaveChooser& saveChooser()
{
    static SaveChooser chooser = RunSaveDialog;
    return chooser;
}

FileOpener& fileOpener()
{
    static FileOpener opener = OpenWithDesktop;
    return opener;
}

} // namespace

void SetSaveChooser(SaveChooser chooser)
{
    // An empty std::function would throw bad_function_call when called, so it is replaced by the
    // real dialog instead.
    saveChooser() = chooser ? std::move(chooser) : SaveChooser(RunSaveDialog);
}

void SetFileOpener(FileOpener opener)
{
    fileOpener() = opener ? std::move(opener) : FileOpener(OpenWithDesktop);
}

QString ChooseSaveFile(QWidget* parent, const SaveRequest& request)
{
    return saveChooser()(parent, request);
}

void OfferToShowExport(const QString& path, QWidget* parent)
{
    const ui::MessageButton answer = ui::ShowMessage({ExportCaption, ui::MessageIcon::Question,
                                                      ui::MessageButton::Yes | ui::MessageButton::No,
                                                      QStringLiteral("Deseja exibir a Planilha exportada?")},
                                                     parent);
    // No skips opening. After Yes, an opener returning true ends quietly, and only a false result
    // reaches the warning with the path.
    if (answer != ui::MessageButton::Yes || fileOpener()(path))
        return;
    ui::ShowMessage(
        {ExportCaption, ui::MessageIcon::Warning, ui::MessageButton::Ok,
         QStringLiteral("Não foi possível exibir a Planilha exportada: nenhum programa para abri-la "
                        "pôde ser iniciado.\r") +
             QDir::toNativeSeparators(path)},
        parent);
}

std::optional<WorkbookSource> CheckedTemplate(const QString& templatePath, QWidget* parent)
{
    // An empty path means the blank workbook: a source without a template.
    if (templatePath.isEmpty())
        return WorkbookSource{};
    // sheet stays 0 when VerificarModelo finds no data sheet. A read failure and a missing sheet
    // show different messages, and both return nullopt.
    int sheet = 0;
    if (Outcome read = VerificarModelo(templatePath, sheet); !read) {
        ui::ShowTitledError(QDir::toNativeSeparators(templatePath) + QStringLiteral("\r") + read.error,
                            parent);
        return std::nullopt;
    }
    if (sheet == 0) {
        ui::ShowMessage({ExportCaption, ui::MessageIcon::Error, ui::MessageButton::Ok, TemplateWithoutSheet},
                        parent);
        return std::nullopt;
    }
    return WorkbookSource{templatePath, sheet};
}

bool GoOnWithTemplate(const WorkbookSource& source, int avaliacao, bool cycle, QWidget* parent)
{
    if (source.blank())
        return true;
    const TemplateErgometer layout = ErgometerOfTemplate(source.templatePath, source.sheet);
    const TemplateErgometer evaluation = cycle ? TemplateErgometer::Cycle : TemplateErgometer::Treadmill;
    // An unknown layout is never questioned. Only a known layout for the other ergometer leads to
    // the question.
    if (layout == TemplateErgometer::Unknown || layout == evaluation)
        return true;
    auto name = [](TemplateErgometer ergometer) {
        return ergometer == TemplateErgometer::Cycle ? QStringLiteral("cicloergômetro")
                                                     : QStringLiteral("esteira");
    };
    // Yes means "choose another", so the answer is inverted and Yes returns false. For example, a
    // cycle template with treadmill evaluation 12 reads "… em cicloergômetro, mas a Avaliação 12
    // foi feita em esteira …".
    return !ui::AskYesNo(
        QStringLiteral("O modelo \"%1\" é para avaliações em %2, mas a Avaliação %3 foi feita em "
                       "%4: os dados não ficarão nas colunas que o modelo espera.\rDeseja "
                       "escolher outro modelo?")
            .arg(FileNameNoExt(source.templatePath), name(layout))
            .arg(avaliacao)
            .arg(name(evaluation)),
        ui::MessageIcon::Question, parent);
}

QString ExportFolder()
{
    // The folder is created when missing before it is returned, so save dialogs can start in it.
    const QString folder = Paths().exportFolder;
    QDir().mkpath(folder);
    return folder;
}
