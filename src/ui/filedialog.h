#pragma once

#include <QFileDialog>

namespace ui {

// Every file dialog of both programs: Qt's own dialog rather than the desktop's, so its texts come
// from the Portuguese translation on every system, in the detail view, large enough for its
// columns, which are fitted to the Portuguese headings and to the names, types and dates of every
// folder shown.
class FileDialog : public QFileDialog
{
public:
    // An empty title leaves Qt's own ("Abrir", "Salvar como"). Filters as Qt writes them
    // ("Imagens (*.jpg *.png)").
    FileDialog(QWidget* parent, AcceptMode mode, const QString& title, const QStringList& filters);

    // Runs the dialog: the chosen file, or empty when it is cancelled.
    QString choose();

private:
    void fitColumns();
};

} // namespace ui
