/*
 * Fills the treadmill dialog from the configuration file and writes it back only when the entries
 * are valid. The constructor reads the stored settings, turns them into editable texts with
 * EntriesOf, and shows a serial-port edit, an incline-source choice and one line edit per
 * treadmill field. confirm() gathers the texts, validates them with ReadEntries, and writes the
 * settings. The dialog is accepted only after a successful write; otherwise it stays open with the
 * user's entries. m_fields is indexed in TreadmillField order, which both loops rely on.
 */
#include "setup/frmesteira.h"

#include "store/treadmillsettings.h"
#include "ui/look.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEsteira::TfrmEsteira(const QString& configFile, QWidget* parent)
    : QDialog(parent), m_configFile(configFile), m_serial(new QLineEdit(this)), m_source(new QComboBox(this))
{
    setObjectName(QStringLiteral("frmEsteira"));
    setWindowTitle(QStringLiteral("Esteira"));
    ui::ApplyWindowLook(this);

    auto* heading = new ui::HeadingStrip(QStringLiteral("Esteira"), this);
    // A file whose section does not read well still opens, with what it holds where it can.
    const TreadmillEntries entries = EntriesOf(ReadTreadmillSettings(configFile).settings);
    auto* form = new QFormLayout;
    m_serial->setObjectName(QStringLiteral("cpSerial"));
    m_serial->setText(entries.serial);
    m_serial->setPlaceholderText(QStringLiteral("(nenhuma: a esteira não é comandada)"));
    form->addRow(QStringLiteral("Porta serial da placa:"), m_serial);
    m_source->setObjectName(QStringLiteral("cpFonteInclinacao"));
    m_source->addItems({QStringLiteral("Pulsos S2"), QStringLiteral("Potenciômetro")});
    // Index 0 is "Pulsos S2", and any other source shows as "Potenciômetro". confirm() maps the
    // index back with the same rule, so the item order must match both places.
    m_source->setCurrentIndex(entries.source == InclineSource::S2 ? 0 : 1);
    form->addRow(QStringLiteral("Posição da inclinação:"), m_source);
    // Field i takes its object name and caption from TreadmillField(i), so edit i holds
    // entries.texts[i] and matches the field index that ReadEntries reports.
    for (int i = 0; i < TreadmillFieldCount; ++i) {
        m_fields[i] = new QLineEdit(entries.texts[i], this);
        m_fields[i]->setObjectName(TreadmillFieldObjectName(TreadmillField(i)));
        form->addRow(TreadmillFieldCaption(TreadmillField(i)) + u':', m_fields[i]);
    }
    auto* note =
        new QLabel(QStringLiteral("As alterações valem a partir do próximo início do programa. O botão "
                                  "de emergência da própria esteira continua sendo a proteção principal."),
                   this);
    note->setWordWrap(true);

    auto* confirmButton = new QPushButton(QStringLiteral("&Confirmar"), this);
    confirmButton->setObjectName(QStringLiteral("btConfirmar"));
    auto* cancelButton = new QPushButton(QStringLiteral("C&ancelar"), this);
    cancelButton->setObjectName(QStringLiteral("btCancelar"));
    // Neither button becomes the dialog's default when it gets focus.
    for (QPushButton* button : {confirmButton, cancelButton})
        button->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirmButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addLayout(buttons);

    connect(confirmButton, &QPushButton::clicked, this, &TfrmEsteira::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmEsteira::confirm()
{
    TreadmillEntries entries;
    entries.serial = m_serial->text();
    entries.source = m_source->currentIndex() == 0 ? InclineSource::S2 : InclineSource::Potentiometer;
    for (int i = 0; i < TreadmillFieldCount; ++i)
        entries.texts[i] = m_fields[i]->text();
    // On a validation failure the message is shown, and when read.field names a field, that edit
    // gets the focus for correction.
    const TreadmillEntriesRead read = ReadEntries(entries);
    if (!read.settings) {
        ui::ShowError(read.message, this);
        if (read.field)
            m_fields[std::size_t(*read.field)]->setFocus();
        return;
    }
    // A failed write keeps the dialog open with what was entered, so the user can try again. The
    // path is shown with native separators.
    if (!WriteTreadmillSettings(m_configFile, *read.settings)) {
        ui::ShowNotWritten(QDir::toNativeSeparators(m_configFile), this);
        return;
    }
    accept();
}
