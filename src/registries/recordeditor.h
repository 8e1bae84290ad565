#pragma once

#include <QDialog>
#include <QList>
#include <QVariantMap>

class QFormLayout;
class QLineEdit;
class QPushButton;

// What the person, group and evaluator editors share: the read-only key, text fields bound to
// columns of the row (typed in upper case), the buttons "&Inserir" (or "&Alterar") and
// "C&ancelar", and the check of the name on confirming. The caller hands the editor a row, shows
// it, and stores EditedRow() when it is confirmed.
class TRecordEditor : public QDialog
{
    Q_OBJECT
public:
    // Shows the row: a new one ("&Inserir", the editor's caption for a new record) or a stored one
    // ("&Alterar", its caption for a change). A new row holds only its key.
    virtual void ShowRow(const QVariantMap& row, bool isNew);
    // The key and every bound column as edited; an empty text is stored as no value.
    virtual QVariantMap EditedRow() const;

protected:
    struct Captions
    {
        QString novo;
        QString alterar;
    };
    // heading: the caption of the heading strip; panel: the picture behind the fields.
    TRecordEditor(const char* objectName, Captions captions, const QString& heading, const QString& panel,
                  const QString& keyColumn, const char* keyField, QWidget* parent);

    // A text field bound to the column, typed in upper case.
    QLineEdit* addTextField(const char* objectName, const QString& label, const QString& column);
    void addRow(const QString& label, QWidget* field);
    // Lays out the buttons; called once every field is in.
    void finish();

    // The checks of "&Inserir": the name must be filled. False keeps the editor open.
    virtual bool ConfirmChecks();

    QLineEdit* field(const QString& column) const;

private:
    Captions m_captions;
    QString m_keyColumn;
    QLineEdit* m_key;
    QFormLayout* m_form;
    QPushButton* m_confirmar;
    QList<QPair<QString, QLineEdit*>> m_bound;
    QVariant m_keyValue;
};
