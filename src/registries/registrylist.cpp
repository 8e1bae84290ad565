/*
 * Builds the list dialog: a grid over the model beside a column of buttons, with the grid's keys
 * wired to the same commands. Every command goes through run or runOnRow, which then refreshes the
 * enable state; runOnRow calls a change or delete command only when the list has rows and
 * CanChange allows the current one. Searching keeps one uppercased word per kind of list and walks
 * the rows through RowSearch, from the first row on "&Localizar" and from the current row on
 * "Localizar &Próximo".
 */
#include "registries/registrylist.h"

#include "registries/gridkeys.h"
#include "store/tablemodel.h"
#include "ui/look.h"
#include "ui/windowparts.h"

#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QInputDialog>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

std::optional<QString> AskWordInInputBox(QWidget* parent, const QString& previous)
{
    bool ok = false;
    const QString word =
        QInputDialog::getText(parent, QStringLiteral("Pesquisar"), QStringLiteral("Palavra a localizar:"),
                              QLineEdit::Normal, previous, &ok);
    // A cancel yields nothing, while an accepted empty text is returned and then matches no row.
    if (!ok)
        return std::nullopt;
    return word;
}

} // namespace

TRegistryList::TRegistryList(TfrmDM& dm, TableModel* model, const QString& caption, const char* gridName,
                             QWidget* parent)
    : QDialog(parent), m_dm(dm), m_model(model), m_askWord(AskWordInInputBox)
{
    setWindowTitle(caption);
    ui::ApplyWindowLook(this);

    m_grid = MakeRegistryGrid(m_model, gridName);
    m_grid->setAlternatingRowColors(true);
    m_grid->horizontalHeader()->setHighlightSections(false);

    auto* inserir = MakeButton(QStringLiteral("&Inserir"), "btInserir");
    m_alterar = MakeButton(QStringLiteral("&Alterar"), "btAlterar");
    m_excluir = MakeButton(QStringLiteral("&Excluir"), "btExcluir");
    m_localizar = MakeButton(QStringLiteral("&Localizar"), "btLocalizar");
    m_localizarProximo = MakeButton(QStringLiteral("Localizar &Próximo"), "btLocalizarProximo");
    auto* fechar = MakeButton(QStringLiteral("&Fechar"), "btFechar");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(new ui::HeadingStrip(caption));
    auto* body = new QHBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(m_grid, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {inserir, m_alterar, m_excluir, m_localizar, m_localizarProximo}) {
        button->setMinimumWidth(130);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    buttons->addWidget(fechar);
    body->addLayout(buttons);
    layout->addLayout(body, 1);

    connect(inserir, &QPushButton::clicked, this, [this] { run(&TRegistryList::InserirExecute); });
    connect(m_alterar, &QPushButton::clicked, this, [this] { runOnRow(&TRegistryList::AlterarExecute); });
    connect(m_excluir, &QPushButton::clicked, this, [this] { runOnRow(&TRegistryList::ExcluirExecute); });
    connect(m_localizar, &QPushButton::clicked, this, [this] { run(&TRegistryList::LocalizarExecute); });
    connect(m_localizarProximo, &QPushButton::clicked, this,
            [this] { run(&TRegistryList::LocalizarProximoExecute); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    // The keys reach the same guarded commands as the buttons, so a key cannot change or delete a
    // row that CanChange refuses.
    new GridKeys(m_grid, {[this] { runOnRow(&TRegistryList::AlterarExecute); },
                          [this] { run(&TRegistryList::InserirExecute); },
                          [this] { runOnRow(&TRegistryList::ExcluirExecute); },
                          [this] { run(&TRegistryList::LocalizarExecute); },
                          [this] { run(&TRegistryList::LocalizarProximoExecute); }});

    // A reset can empty or refill the list, so the buttons are refreshed.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TRegistryList::updateButtons);
    m_grid->resizeColumnsToContents();
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TRegistryList::updateButtons);
    // Starts on the first row and sets the buttons once before the list is shown.
    setCurrentRow(0);
    resize(780, 440);
}

void TRegistryList::run(void (TRegistryList::*command)())
{
    (this->*command)();
    updateButtons();
}

void TRegistryList::runOnRow(void (TRegistryList::*command)())
{
    // Checked here as well, since a key press does not look at the buttons' enabled state.
    if (changeable())
        (this->*command)();
    updateButtons();
}

bool TRegistryList::changeable() const
{
    // An empty list is unchangeable before CanChange sees a row, so from here CanChange is never
    // asked about row -1.
    return m_model->rowCount() > 0 && CanChange(currentRow());
}

int TRegistryList::currentRow() const
{
    return CurrentGridRow(m_grid);
}

void TRegistryList::setCurrentRow(int row)
{
    SetCurrentGridRow(m_grid, row);
    updateButtons();
}

std::optional<qint64> TRegistryList::currentKey() const
{
    const int row = currentRow();
    if (row < 0)
        return std::nullopt;
    // The key is the model's first field, read as a number.
    return m_model->value(row, m_model->fields().front().name).toLongLong();
}

void TRegistryList::selectKey(qint64 key)
{
    const int row = m_model->findRow(m_model->fields().front().name, key);
    // A key that is not in the model leaves the current row as it is.
    if (row >= 0)
        setCurrentRow(row);
}

bool TRegistryList::CanChange(int row) const
{
    return row >= 0;
}

void TRegistryList::updateButtons()
{
    const bool rows = m_model->rowCount() > 0;
    m_alterar->setEnabled(changeable());
    m_excluir->setEnabled(changeable());
    m_localizar->setEnabled(rows);
    m_localizarProximo->setEnabled(rows);
}

void TRegistryList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Refreshed on every show, so a list shown again reflects its model's rows at that moment.
    updateButtons();
}

QString& TRegistryList::searchWord() const
{
    // One word per kind of list, kept while the program runs.
    static QHash<QString, QString> words;
    // Keyed by the subclass's class name, so every list of one kind shares the word and a newly
    // opened one is pre-filled with it.
    return words[QLatin1String(metaObject()->className())];
}

void TRegistryList::LocalizarExecute()
{
    if (m_model->rowCount() == 0)
        return;
    const std::optional<QString> word = m_askWord(this, searchWord());
    if (!word)
        return;
    // Stored uppercased before the case-sensitive match, so typing "silva" searches for "SILVA".
    searchWord() = word->toUpper();
    m_search.restart();
    search(0);
}

void TRegistryList::LocalizarProximoExecute()
{
    if (m_model->rowCount() == 0)
        return;
    // Starts at the current row, which RowSearch skips when it holds the previous match's text, so
    // the walk moves on.
    search(currentRow());
}

void TRegistryList::search(int from)
{
    const int found = m_search.next(*m_model, from, searchWord());
    // A walk without a match ends on the last row.
    setCurrentRow(found >= 0 ? found : m_model->rowCount() - 1);
}
