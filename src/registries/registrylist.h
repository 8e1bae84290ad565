#pragma once

#include "registries/rowsearch.h"

#include <QDialog>
#include <functional>
#include <optional>

class QPushButton;
class QTableView;
class TableModel;
class TfrmDM;

// What the protocol, person and group lists share: the read-only grid of their table, the six
// buttons "&Inserir", "&Alterar", "&Excluir", "&Localizar", "Localizar &Próximo", "&Fechar" with
// their enable rule, the grid's keys and the search. Each list says how it inserts, changes and
// deletes, and which rows may be changed.
class TRegistryList : public QDialog
{
    Q_OBJECT
public:
    // Asks for the word to search (input box "Pesquisar", "Palavra a localizar:", pre-filled with
    // the previous word); nothing when the user cancels. Tests replace it.
    using WordAsker = std::function<std::optional<QString>(QWidget* parent, const QString& previous)>;
    void setWordAsker(WordAsker asker) { m_askWord = std::move(asker); }

    QTableView* grid() const { return m_grid; }
    // The current row (-1 when the list is empty) and moving it.
    int currentRow() const;
    void setCurrentRow(int row);

    // "&Alterar" and "&Excluir" as the current row allows; the search while the list has rows.
    void updateButtons();

protected:
    TRegistryList(TfrmDM& dm, TableModel* model, const QString& caption, const char* gridName,
                  QWidget* parent);

    virtual void InserirExecute() = 0;
    // Run only on a row that CanChange allows, whatever asked for them (button or key).
    virtual void AlterarExecute() = 0;
    virtual void ExcluirExecute() = 0;
    // Whether the row may be changed and deleted; every row by default.
    virtual bool CanChange(int row) const;

    TfrmDM& dm() const { return m_dm; }
    TableModel& model() const { return *m_model; }
    // The key of the current row; nothing when the list is empty.
    std::optional<qint64> currentKey() const;
    // Makes the row holding the key current.
    void selectKey(qint64 key);

    void showEvent(QShowEvent* event) override;

private:
    void run(void (TRegistryList::*command)());
    void runOnRow(void (TRegistryList::*command)());
    bool changeable() const;
    void LocalizarExecute();
    void LocalizarProximoExecute();
    void search(int from);
    QString& searchWord() const;

    TfrmDM& m_dm;
    TableModel* m_model;
    QTableView* m_grid;
    QPushButton* m_alterar;
    QPushButton* m_excluir;
    QPushButton* m_localizar;
    QPushButton* m_localizarProximo;
    RowSearch m_search;
    WordAsker m_askWord;
};
