/*
 * Turns key events on a registry grid into the commands it was given. The filter is parented to
 * the grid and installed at construction. A command runs once per real press, and events of keys
 * with no command reach the grid as usual.
 */
#include "registries/gridkeys.h"

#include <QAbstractItemView>
#include <QKeyEvent>

GridKeys::GridKeys(QAbstractItemView* grid, Commands commands)
    : QObject(grid), m_commands(std::move(commands))
{
    grid->installEventFilter(this);
}

bool GridKeys::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is dropped so the Enter of the numeric keypad and Ctrl+F3 compare like the
    // main keys.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const std::function<void()>* command = nullptr;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        command = &m_commands.alterar;
        break;
    case Qt::Key_Insert:
        command = &m_commands.inserir;
        break;
    case Qt::Key_Delete:
        command = &m_commands.excluir;
        break;
    case Qt::Key_F3:
        // F3 releases pass on; only Enter, Insert and Delete releases are swallowed.
        if (event->type() == QEvent::KeyRelease)
            return false;
        command = modifiers == Qt::ControlModifier ? &m_commands.localizarProximo : &m_commands.localizar;
        break;
    default:
        return false;
    }
    // With no command, such as localizar in a grid without a search, press and release both reach
    // the grid.
    if (!*command)
        return false;
    // Auto-repeated presses are swallowed without running, so holding Delete deletes one row.
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
        (*command)();
    return true;
}
