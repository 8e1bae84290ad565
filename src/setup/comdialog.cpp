/*
 * Lists the serial ports, tests the chosen one and lets the user confirm it. The port work is done
 * by InterfaceLink and answered through its signals: listPorts leads to showPorts, and
 * testCommunication leads to testDone. m_testing is set for the length of a test; meanwhile row
 * choices are ignored, cancelling is refused, and a test result that arrives without a test is
 * dropped. Confirm is enabled either by choosing the already selected port again or by a test
 * whose report allows it.
 */
#include "setup/comdialog.h"

#include "link/interfacelink.h"
#include "setup/frmesteira.h"
#include "setup/portchoice.h"
#include "store/paths.h"
#include "ui/inputfilters.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/pictures.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString TestCaption = QStringLiteral("&Teste de Comunicação");
const QString Caption = QStringLiteral("Comunicação");

// The port list: tells of every click on a row, and of every move of the selection by the
// keyboard (or the mouse wheel, which moves as the arrow keys do), once each.
class PortList : public QTreeWidget
{
    Q_OBJECT
public:
    explicit PortList(QWidget* parent) : QTreeWidget(parent)
    {
        // A click reports through itemClicked, which comes on release; a current-item change
        // reports only when no mouse press is under way, so a click that also moves the current
        // row reports once, not twice.
        connect(this, &QTreeWidget::itemClicked, this, &PortList::rowChosen);
        connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
            if (current && !m_pressing)
                emit rowChosen();
        });
    }

signals:
    void rowChosen();

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The base handler is where a press moves the current item, so the flag covers exactly
        // that change.
        m_pressing = true;
        QTreeWidget::mousePressEvent(event);
        m_pressing = false;
    }

private:
    bool m_pressing = false;
};

} // namespace

TfrmConfCOM::TfrmConfCOM(InterfaceLink& link, const QString& storedPort, int hardwareCode, QWidget* parent)
    : QDialog(parent), m_link(link), m_storedPort(storedPort), m_hardwareCode(hardwareCode),
      m_status(new QLabel(QStringLiteral("Localizando portas... aguarde."), this)),
      m_ports(new PortList(this)), m_test(new QPushButton(TestCaption, this)),
      m_confirm(new QPushButton(QStringLiteral("&Confirmar"), this)),
      m_cancel(new QPushButton(QStringLiteral("C&ancelar"), this))
{
    setObjectName(QStringLiteral("frmConfCOM"));
    setWindowTitle(Caption);
    ui::ApplyWindowLook(this);

    auto* heading = new ui::HeadingStrip(QStringLiteral("Porta Serial"), this);
    m_status->setObjectName(QStringLiteral("stLocalizando"));
    m_ports->setObjectName(QStringLiteral("lbPortas"));
    m_ports->setColumnCount(2);
    m_ports->setHeaderLabels({QStringLiteral("Porta"), QStringLiteral("Disponibilidade")});
    m_ports->setRootIsDecorated(false);
    m_ports->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ports->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_ports->header()->setStretchLastSection(false);
    m_ports->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    auto* legend = new QLabel(QStringLiteral("* Última porta utilizada."), this);
    auto* instruction =
        new QLabel(QStringLiteral("Selecione uma Porta Serial disponível, conecte o Equipamento na "
                                  "saída correspondente do seu Computador e faça o Teste de "
                                  "Comunicação"),
                   this);
    instruction->setWordWrap(true);

    m_test->setObjectName(QStringLiteral("btTeste"));
    m_test->setIcon(ui::Picture(QStringLiteral("imBtnSerialTeste")));
    m_test->setEnabled(false);
    m_confirm->setObjectName(QStringLiteral("btConfirmar"));
    m_confirm->setIcon(ui::Picture(QStringLiteral("imDialogOkApply")));
    m_confirm->setEnabled(false);
    m_cancel->setObjectName(QStringLiteral("btCancelar"));
    m_cancel->setIcon(ui::Picture(QStringLiteral("imDialogCancel")));
    auto* treadmill = new QPushButton(QStringLiteral("&Esteira..."), this);
    treadmill->setObjectName(QStringLiteral("btEsteira"));
    // With auto-default off, no focused button becomes the default, so Enter does not press one.
    for (QPushButton* button : {m_test, treadmill, m_confirm, m_cancel})
        button->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_test);
    buttons->addWidget(treadmill);
    buttons->addStretch();
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_status);
    layout->addWidget(m_ports, 1);
    layout->addWidget(legend);
    layout->addWidget(instruction);
    layout->addLayout(buttons);
    resize(440, 360);
    ui::InstallEnterMovesOn(this);

    // m_ports is held as a QTreeWidget, so the cast is needed to reach the rowChosen signal.
    connect(static_cast<PortList*>(m_ports), &PortList::rowChosen, this, &TfrmConfCOM::rowChosen);
    connect(m_test, &QPushButton::clicked, this, &TfrmConfCOM::startTest);
    connect(treadmill, &QPushButton::clicked, this, [this] {
        TfrmEsteira esteira(Paths().configFile, this);
        esteira.exec();
    });
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmConfCOM::reject);
    connect(&m_link, &InterfaceLink::portsListed, this, &TfrmConfCOM::showPorts);
    connect(&m_link, &InterfaceLink::communicationTested, this, &TfrmConfCOM::testDone);
    // Requested only after both link signals are connected, so the answer cannot arrive unheard.
    m_link.listPorts();
}

void TfrmConfCOM::showPorts(const QList<PortAvailability>& ports)
{
    // Signals are blocked while refilling, so clearing the list and preselecting a row do not
    // count as the user choosing one.
    const QSignalBlocker quiet(m_ports);
    m_ports->clear();
    QStringList names;
    for (const PortAvailability& port : ports) {
        names << port.name;
        new QTreeWidgetItem(
            m_ports, {PortRowText(port.name, m_storedPort),
                      port.available ? QStringLiteral("Disponível") : QStringLiteral("Não disponível")});
    }
    // With no initial row (-1) nothing is selected, Test stays off and the previously selected
    // port is kept.
    const int row = InitialPortRow(names, m_storedPort);
    if (row >= 0) {
        m_ports->setCurrentItem(m_ports->topLevelItem(row));
        // The row's shown text is turned back into a port name through PortOfRow.
        m_selectedPort = PortOfRow(m_ports->topLevelItem(row)->text(0));
    }
    m_test->setEnabled(row >= 0);
    m_status->setText(QStringLiteral("Portas Seriais localizadas no sistema:"));
}

void TfrmConfCOM::rowChosen()
{
    QTreeWidgetItem* row = m_ports->currentItem();
    if (!row || m_testing)
        return;
    const QString port = PortOfRow(row->text(0));
    // Confirm is enabled only when the chosen row is the port already selected: with COM3
    // preselected, choosing COM3 enables it; choosing COM4 disables it and selects COM4; choosing
    // COM4 again enables it.
    m_confirm->setEnabled(port == m_selectedPort);
    m_selectedPort = port;
    m_test->setEnabled(true);
}

void TfrmConfCOM::startTest()
{
    m_testing = true;
    m_test->setText(QStringLiteral("Testando... aguarde"));
    for (QWidget* control :
         {static_cast<QWidget*>(m_test), static_cast<QWidget*>(m_ports), static_cast<QWidget*>(m_cancel)})
        control->setEnabled(false);
    // Confirm's state before the test, restored when the test ends.
    m_confirmBeforeTest = m_confirm->isEnabled();
    m_confirm->setEnabled(false);
    m_link.testCommunication(m_selectedPort);
}

void TfrmConfCOM::testDone(const CommunicationResult& result)
{
    // A result that arrives while no test is running is ignored.
    if (!m_testing)
        return;
    m_testing = false;
    m_ports->setEnabled(true);
    m_cancel->setEnabled(true);
    m_confirm->setEnabled(m_confirmBeforeTest);
    if (result.found)
        m_hardwareCode = HardwareCodeAfter(result.deviceCode, m_hardwareCode);
    const CommunicationReport report = ReportCommunication(result, m_link.acceptsOlderElectronics());
    if (report.show) {
        ui::ShowMessage({Caption, report.error ? ui::MessageIcon::Error : ui::MessageIcon::Information,
                         ui::MessageButton::Ok, report.text},
                        this);
    }
    // The report may enable Confirm even if it was off before the test.
    if (report.enableConfirm)
        m_confirm->setEnabled(true);
    m_test->setText(TestCaption);
    // Test stays off until a row is chosen again, which re-enables it.
    m_test->setEnabled(false);
}

// Escape and the window's close button come here, as well as Cancel.
void TfrmConfCOM::reject()
{
    // A test under way finishes first: what it finds is kept even when the dialog is cancelled.
    if (!m_testing)
        QDialog::reject();
}

#include "comdialog.moc"
