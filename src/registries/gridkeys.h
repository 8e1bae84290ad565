#pragma once

#include <QObject>
#include <functional>

class QAbstractItemView;

// The keys of the registry grids: Enter changes the current row, Insert inserts one, Delete
// deletes it, F3 searches and Ctrl+F3 searches on. The key releases of Enter, Insert and Delete are
// swallowed, so a release that follows a closed dialog reaches nothing.
class GridKeys : public QObject
{
    Q_OBJECT
public:
    struct Commands
    {
        std::function<void()> alterar;
        std::function<void()> inserir;
        std::function<void()> excluir;
        std::function<void()> localizar; // none in grids without a search
        std::function<void()> localizarProximo;
    };

    GridKeys(QAbstractItemView* grid, Commands commands);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Commands m_commands;
};
