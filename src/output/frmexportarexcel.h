#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class TfrmDM;

// The choice of what an evaluation is exported into: a new blank workbook (item 0) or one of the
// templates of the templates folder (items 1 on, by name without extension). "&Exportar" closes
// it with the choice accepted.
class TfrmExportarExcel : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmExportarExcel(const QString& templatesFolder, QWidget* parent = nullptr);

    // The next showing chooses the blank workbook.
    void markFresh() { m_fresh = true; }
    // The chosen item: -1 none, 0 the blank workbook, k the k-th template.
    int chosen() const { return m_chosen; }
    // The chosen template's path; empty for the blank workbook.
    QString templatePath() const;

    void Exportar();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int item);

    QString m_folder;
    QStringList m_templates;
    int m_chosen = -1;
    bool m_fresh = false;

    QLabel* lbModelos;
    QListWidget* lvModelos;
    QPushButton* btExportar;
    QPushButton* btCancelar;
};

// The browser's spreadsheet export of evaluation `avaliacao`: checks, the template choice, the
// template check, the save dialog (cancelling it returns to the choice), the workbook with the
// progress window, and the offer to show it.
void ExportarExcel(TfrmDM& dm, int avaliacao, QWidget* parent = nullptr);
