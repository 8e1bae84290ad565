/*
 * Runs the laboratory settings dialog. The constructor builds the widgets, wires their signals,
 * fills the default-evaluator combo, and loads the logo files and row 0 of the laboratory table.
 * Edits to the text fields, the combo or the logo go through setChanged(true). Inserting, changing
 * and deleting evaluators go through a RecordOperations object bound to the evaluator editor; each
 * stored change refills the combo and recomputes which grid buttons are enabled. Salvar checks the
 * margin, stores the settings through the data module, then writes or deletes the user logo file
 * before accepting.
 */
#include "registries/frmcadlaboratorio.h"

#include "registries/frmnovoavaliador.h"
#include "registries/gridkeys.h"
#include "registries/laboratoryrules.h"
#include "registries/recordoperations.h"
#include "registries/registryrules.h"
#include "store/datamodule.h"
#include "store/paths.h"
#include "ui/filedialog.h"
#include "ui/inputfilters.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/windowparts.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

const QString TfrmCadLaboratorio::ChooserTitle = QStringLiteral("Carregar Imagem...");
// The first filter joins all three picture types so any of them shows at once; the last lets any
// file be picked, and EscolherLogo then judges it by the image it loads.
const QStringList TfrmCadLaboratorio::ChooserFilters = {
    QStringLiteral("Imagens (*.jpg *.png *.bmp)"), QStringLiteral("JPEG (*.jpg)"),
    QStringLiteral("PNG (*.png)"), QStringLiteral("Bitmap (*.bmp)"),
    QStringLiteral("Todos os arquivos (*.*)")};

namespace {

// The chooser the constructor installs; it returns whatever ui::FileDialog::choose yields for an
// open dialog with the shared title and filters.
QString ChooseInFileDialog(QWidget* parent)
{
    ui::FileDialog dialog(parent, QFileDialog::AcceptOpen, TfrmCadLaboratorio::ChooserTitle,
                          TfrmCadLaboratorio::ChooserFilters);
    return dialog.choose();
}

// Gives each field an object name so it can be found by that name.
QLineEdit* TextField(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace

TfrmCadLaboratorio::TfrmCadLaboratorio(TfrmDM& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_chooseImage(ChooseInFileDialog)
{
    setObjectName(QStringLiteral("frmCadLaboratorio"));
    setWindowTitle(QStringLiteral("Cadastro do Laboratório"));
    ui::ApplyWindowLook(this);
    // Parented to this dialog, so it lives as long as the dialog and with it m_evaluators, which
    // is handed the editor by reference.
    auto* editor = new TfrmNovoAvaliador(this);
    m_evaluators = std::make_unique<RecordOperations>(dm, Table::Avaliadores, *dm.qAvaliadores(), *editor);
    // Must run before GridKeys and FieldExits below, because they use dbAvaliadores and
    // cpMargemInf, which stay null until buildWindow creates them.
    buildWindow();
    // Enter moves on in the fields; in the evaluator grid it is a command.
    ui::InstallEnterMovesOn(this);
    // Hands the grid the change, insert and delete actions in that order, with the last two
    // actions left empty.
    new GridKeys(dbAvaliadores, {[this] { AlterarAvaliador(); },
                                 [this] { InserirAvaliador(); },
                                 [this] { ExcluirAvaliador(); },
                                 {},
                                 {}});
    m_exits = new FieldExits(this);
    // Leaving the margin field rewrites its text through MargemText and always lets the exit pass,
    // so a bad margin is refused only when Salvar runs.
    m_exits->watch(cpMargemInf, [this] {
        cpMargemInf->setText(MargemText(cpMargemInf->text()));
        return true;
    });

    // The combo is filled and the buttons are set before the row loads; fillDefaultEvaluators
    // guards its own index changes with m_filling.
    fillDefaultEvaluators();
    updateEvaluatorButtons();
    loadRow();
    // The setText calls in loadRow do not emit textEdited, so nothing has marked the dialog
    // changed; this call hides Cancelar and sets the closing label for the opening state.
    setChanged(false);
    adjustSize();
}

TfrmCadLaboratorio::~TfrmCadLaboratorio() = default;

void TfrmCadLaboratorio::buildWindow()
{
    cpNome = TextField("cpNome");
    cpNome->setMinimumWidth(360);
    imLogotipo = new QLabel;
    imLogotipo->setObjectName(QStringLiteral("imLogotipo"));
    // Two pixels wider and taller than the largest logo, leaving room for the one-pixel box frame
    // on each side.
    imLogotipo->setFixedSize(LogoMaxWidth + 2, LogoMaxHeight + 2);
    imLogotipo->setAlignment(Qt::AlignCenter);
    imLogotipo->setFrameShape(QFrame::Box);
    ui::ApplyBackground(imLogotipo, Qt::white);
    imLogotipo->setCursor(Qt::PointingHandCursor);
    imLogotipo->setToolTip(
        QStringLiteral("Clique na imagem para alterá-la...\nTamanho máximo permitido: 110 x 65 pixels."));
    // A QLabel has no click signal, so eventFilter catches the left-button release on it to open
    // the chooser.
    imLogotipo->installEventFilter(this);
    btRemoverLogo =
        MakePictureButton(QStringLiteral("imRemover16"), QStringLiteral("Remover imagem"), "btRemoverLogo");
    // NoFocus keeps the remove button out of the tab order.
    btRemoverLogo->setFocusPolicy(Qt::NoFocus);
    cpRodape = TextField("cpRodape");
    cpMargemInf = TextField("cpMargemInf");
    // Starts at the lowest margin named in the label; loadRow replaces it when the laboratory has
    // a row.
    cpMargemInf->setText(QStringLiteral("10,00"));
    cpMargemInf->setFixedWidth(80);
    cpMargemInf->setAlignment(Qt::AlignRight);
    ui::MakeNumberField(cpMargemInf);

    dbAvaliadores = MakeRegistryGrid(m_dm.qAvaliadores(), "dbAvaliadores");
    dbAvaliadores->setFixedHeight(130);
    btInserir = MakeButton(QStringLiteral("&Inserir"), "btInserir");
    btAlterar = MakeButton(QStringLiteral("&Alterar"), "btAlterar");
    btExcluir = MakeButton(QStringLiteral("&Excluir"), "btExcluir");
    cpAvaliadorPadrao = new QComboBox;
    cpAvaliadorPadrao->setObjectName(QStringLiteral("cpAvaliadorPadrao"));
    cpAvaliadorPadrao->setMinimumWidth(300);
    btSalvar = MakeButton(QStringLiteral("F&echar"), "btSalvar");
    btSalvar->setDefault(true);
    btCancelar = MakeButton(QStringLiteral("C&ancelar"), "btCancelar");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    // SetFixedSize ties the dialog's size to the layout's size hint, so showing or hiding Cancelar
    // and the remove button resizes the dialog.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    layout->addWidget(new ui::HeadingStrip(QStringLiteral("Laboratório")));
    auto* laboratorioPanel = new ui::PicturePanel(QStringLiteral("imCadastro"));
    auto* laboratorio = new QGridLayout(laboratorioPanel);
    laboratorio->setContentsMargins(12, 8, 12, 8);
    laboratorio->addWidget(MakeLabel(QStringLiteral("Nome"), cpNome), 0, 0, Qt::AlignRight);
    laboratorio->addWidget(cpNome, 0, 1);
    layout->addLayout(ui::Framed(laboratorioPanel));

    layout->addWidget(new ui::HeadingStrip(QStringLiteral("Relatório")));
    auto* relatorioPanel = new ui::PicturePanel(QStringLiteral("imRelatorioMoldura"));
    auto* relatorio = new QGridLayout(relatorioPanel);
    relatorio->setContentsMargins(12, 8, 12, 8);
    relatorio->addWidget(MakeLabel(QStringLiteral("Logotipo"), nullptr), 0, 0, Qt::AlignRight | Qt::AlignTop);
    auto* logo = new QHBoxLayout;
    logo->addWidget(imLogotipo);
    logo->addWidget(btRemoverLogo, 0, Qt::AlignTop);
    logo->addStretch();
    relatorio->addLayout(logo, 0, 1);
    relatorio->addWidget(MakeLabel(QStringLiteral("Rodapé"), cpRodape), 1, 0, Qt::AlignRight);
    relatorio->addWidget(cpRodape, 1, 1);
    auto* margem = new QHBoxLayout;
    margem->addWidget(MakeLabel(QStringLiteral("Margem Inferior (10,00 a 21,00 mm)"), cpMargemInf));
    margem->addWidget(cpMargemInf);
    margem->addStretch();
    relatorio->addLayout(margem, 2, 1);
    layout->addLayout(ui::Framed(relatorioPanel));

    layout->addWidget(new ui::HeadingStrip(QStringLiteral("Avaliadores")));
    auto* avaliadoresPanel = new ui::PicturePanel(QStringLiteral("imAvaliadoresMoldura"));
    auto* avaliadores = new QGridLayout(avaliadoresPanel);
    avaliadores->setContentsMargins(12, 8, 12, 8);
    avaliadores->addWidget(dbAvaliadores, 0, 0, 1, 2);
    auto* evaluatorButtons = new QVBoxLayout;
    for (QPushButton* button : {btInserir, btAlterar, btExcluir})
        evaluatorButtons->addWidget(button);
    evaluatorButtons->addStretch();
    avaliadores->addLayout(evaluatorButtons, 0, 2);
    avaliadores->addWidget(MakeLabel(QStringLiteral("Avaliador Padrão"), cpAvaliadorPadrao), 1, 0,
                           Qt::AlignRight);
    avaliadores->addWidget(cpAvaliadorPadrao, 1, 1);
    layout->addLayout(ui::Framed(avaliadoresPanel));

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 4, 12, 0);
    buttons->addStretch();
    buttons->addWidget(btSalvar);
    buttons->addWidget(btCancelar);
    layout->addLayout(buttons);

    connect(btRemoverLogo, &QPushButton::clicked, this, &TfrmCadLaboratorio::RemoverLogo);
    connect(btInserir, &QPushButton::clicked, this, &TfrmCadLaboratorio::InserirAvaliador);
    connect(btAlterar, &QPushButton::clicked, this, &TfrmCadLaboratorio::AlterarAvaliador);
    connect(btExcluir, &QPushButton::clicked, this, &TfrmCadLaboratorio::ExcluirAvaliador);
    connect(btSalvar, &QPushButton::clicked, this, &TfrmCadLaboratorio::Salvar);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // textEdited fires only on user typing, not on setText, so loading a row or reformatting the
    // margin on exit leaves the dialog unchanged.
    for (QLineEdit* edit : {cpNome, cpRodape, cpMargemInf})
        connect(edit, &QLineEdit::textEdited, this, [this] { setChanged(true); });
    // currentIndexChanged also fires during clear, addItems and setCurrentIndex in
    // fillDefaultEvaluators; m_filling keeps those refills from counting as edits.
    connect(cpAvaliadorPadrao, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            setChanged(true);
    });
    // A reset can leave another row, or none, as the current one, so the change and delete buttons
    // are recomputed.
    connect(m_dm.qAvaliadores(), &QAbstractItemModel::modelReset, this,
            &TfrmCadLaboratorio::updateEvaluatorButtons);
    connect(dbAvaliadores->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmCadLaboratorio::updateEvaluatorButtons);
}

void TfrmCadLaboratorio::loadRow()
{
    const StationPaths& paths = Paths();
    // Called with the station's logo path before that path is read below.
    InstallDefaultLogo(paths.makerLogoFile);
    // The user's logo when there is one, else the station's; a file that cannot be read shows
    // nothing. The logos are files, so they show even before the laboratory has a row.
    m_userLogo = QFile::exists(paths.logoFile);
    showLogo(QImage(m_userLogo ? paths.logoFile : paths.makerLogoFile));
    TableModel* laboratorio = m_dm.qLaboratorio();
    // Without a row the fields keep their starting texts, the margin's "10,00" among them.
    if (laboratorio->rowCount() > 0) {
        cpNome->setText(laboratorio->value(0, QStringLiteral("Nome")).toString());
        cpRodape->setText(laboratorio->value(0, QStringLiteral("RelRodape")).toString());
        cpMargemInf->setText(MargemText(laboratorio->value(0, QStringLiteral("RelMargemInf")).toDouble()));
    }
    dbAvaliadores->resizeColumnsToContents();
    // Making row 0 current fires currentRowChanged, which sets the evaluator buttons for it.
    SetCurrentGridRow(dbAvaliadores, 0);
}

// A left-button release on the logo opens the chooser and consumes the event; every other event
// goes to QDialog's filtering.
bool TfrmCadLaboratorio::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imLogotipo && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        EscolherLogo();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Salvar reads m_changed to choose between only closing and storing, so each edit path must pass
// through here.
void TfrmCadLaboratorio::setChanged(bool changed)
{
    m_changed = changed;
    btSalvar->setText(changed ? QStringLiteral("&Salvar") : QStringLiteral("F&echar"));
    btCancelar->setVisible(changed);
}

void TfrmCadLaboratorio::showLogo(const QImage& logo)
{
    m_logo = logo;
    // The remove button shows only for a logo the user chose; the station's logo cannot be removed
    // from here.
    btRemoverLogo->setVisible(m_userLogo);
    // A null image, from RemoverLogo or from a file that cannot be read, leaves the label empty.
    if (logo.isNull()) {
        imLogotipo->clear();
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(logo);
    // Only larger pictures are scaled, and they keep their aspect: one twice LogoMaxWidth wide and
    // LogoMaxHeight tall shows at LogoMaxWidth by half of LogoMaxHeight. m_logo keeps the unscaled
    // image that Salvar writes.
    if (logo.width() > LogoMaxWidth || logo.height() > LogoMaxHeight)
        pixmap = pixmap.scaled(LogoMaxWidth, LogoMaxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    imLogotipo->setPixmap(pixmap);
}

void TfrmCadLaboratorio::EscolherLogo()
{
    const QString file = m_chooseImage(this);
    // An empty result means the choice was cancelled; the logo and the changed state stay as they
    // were.
    if (file.isEmpty())
        return;
    const QImage image(file);
    // The file is loaded into an image and judged by LogoSizeAccepted; a refused picture leaves
    // the current logo and the changed state untouched.
    if (!LogoSizeAccepted(image)) {
        ui::ShowError(LogoInvalidoText, this);
        return;
    }
    m_userLogo = true;
    // m_logo holds what LogoBitmap returns, so the converted image, not the chosen file, is what
    // Salvar writes.
    showLogo(LogoBitmap(image));
    setChanged(true);
}

void TfrmCadLaboratorio::RemoverLogo()
{
    // Only the shown logo goes here; the logo file is deleted by Salvar while m_userLogo is still
    // false, so Cancelar keeps it.
    m_userLogo = false;
    showLogo({});
    setChanged(true);
}

void TfrmCadLaboratorio::fillDefaultEvaluators()
{
    m_filling = true;
    TableModel* avaliadores = m_dm.qAvaliadores();
    cpAvaliadorPadrao->clear();
    cpAvaliadorPadrao->addItems(DefaultEvaluatorEntries(*avaliadores));
    // Without a laboratory row the stored choice is taken as 0.
    const qint64 padrao = m_dm.qLaboratorio()->rowCount() > 0
                              ? m_dm.qLaboratorio()->value(0, QStringLiteral("AvaliadorPadrao")).toLongLong()
                              : 0;
    const std::optional<QString> entry = DefaultEvaluatorEntry(*avaliadores, padrao);
    // When DefaultEvaluatorEntry finds no entry, or findText finds no item, index -1 leaves the
    // combo with nothing selected.
    cpAvaliadorPadrao->setCurrentIndex(entry ? cpAvaliadorPadrao->findText(*entry) : -1);
    m_filling = false;
}

void TfrmCadLaboratorio::updateEvaluatorButtons()
{
    // The rule of the group list: evaluator 0 is neither changed nor deleted.
    const bool changeable = NumberedAboveZero(*m_dm.qAvaliadores(), CurrentGridRow(dbAvaliadores));
    btAlterar->setEnabled(changeable);
    btExcluir->setEnabled(changeable);
}

void TfrmCadLaboratorio::InserirAvaliador()
{
    evaluatorsChanged(m_evaluators->Inserir().has_value());
}

void TfrmCadLaboratorio::AlterarAvaliador()
{
    // The grid keys call this directly, bypassing the button, so the button's enabled state is
    // checked here as well.
    if (btAlterar->isEnabled())
        evaluatorsChanged(m_evaluators->Alterar(CurrentGridRow(dbAvaliadores)));
}

void TfrmCadLaboratorio::ExcluirAvaliador()
{
    // Same check as for changing: the grid keys reach this without the button.
    if (!btExcluir->isEnabled())
        return;
    const int row = CurrentGridRow(dbAvaliadores);
    const bool deleted = m_evaluators->Excluir(row, this);
    // After a delete the same row index is made current again, so the cursor stays near the
    // removed evaluator.
    if (deleted)
        SetCurrentGridRow(dbAvaliadores, row);
    evaluatorsChanged(deleted);
}

void TfrmCadLaboratorio::evaluatorsChanged(bool stored)
{
    // Only a stored change can alter the evaluator names, so only then is the combo refilled; the
    // buttons are always recomputed because the current row may have moved.
    if (stored)
        fillDefaultEvaluators();
    updateEvaluatorButtons();
}

void TfrmCadLaboratorio::Salvar()
{
    // The margin is checked before the unchanged test, so an invalid margin blocks even closing
    // with Fechar.
    const std::optional<double> margem = MargemValue(cpMargemInf->text());
    if (!margem) {
        ui::ShowError(MargemInvalidaText, this);
        cpMargemInf->setFocus();
        return;
    }
    // With nothing edited the dialog closes as rejected and stores nothing.
    if (!m_changed) {
        reject();
        return;
    }
    QVariantMap values{{QStringLiteral("Nome"), cpNome->text()},
                       {QStringLiteral("RelMargemInf"), *margem},
                       {QStringLiteral("RelRodape"), cpRodape->text()}};
    // An entry that names no evaluator (the empty one) leaves the stored choice as it was.
    const QString padrao = cpAvaliadorPadrao->currentText();
    // EvaluatorNumber maps the entry text back to its number; when it finds none, the stored
    // choice also stays as it was.
    if (const std::optional<qint64> avaliador = EvaluatorNumber(*m_dm.qAvaliadores(), padrao);
        avaliador && !padrao.isEmpty())
        values.insert(QStringLiteral("AvaliadorPadrao"), *avaliador);
    // The settings are stored before the logo file, so a failed store leaves the logo file
    // untouched.
    if (const Outcome saved = m_dm.SaveLaboratorio(values); !saved) {
        ui::ShowError(saved.error, this);
        return;
    }
    const QString logoFile = Paths().logoFile;
    if (!m_userLogo) {
        // The result of the removal is not used, so a logo file that is already missing makes no
        // difference.
        QFile::remove(logoFile);
    } else if (const Outcome written = SaveLogo(m_logo, logoFile); !written) {
        // The settings are stored; the window stays open so that the logo can be tried again.
        ui::ShowError(written.error, this);
        return;
    }
    // The dialog is accepted only after both the settings and the logo file are done.
    accept();
}
