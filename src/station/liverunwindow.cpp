/*
 * Adapts the main window to the RunWindow calls of an evaluation run: each call forwards to one
 * widget of the shell, its live panels or its graph area. The constructor points the graph canvas
 * at the live graph's image and keeps the graph's size in step with the canvas. connectControls
 * binds the run buttons, two application-wide shortcuts and the two value entries to one
 * LiveEvaluation; each entry handler checks the run's state at every signal, so the entries act
 * only while typed input is allowed.
 */
#include "station/liverunwindow.h"

#include "evaluation/grapharea.h"
#include "evaluation/liveevaluation.h"
#include "evaluation/livegraph.h"
#include "evaluation/livepanels.h"
#include "evaluation/valueentry.h"
#include "station/stationshell.h"
#include "ui/look.h"
#include "ui/pictures.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

// Parented to the window, so it goes with it, while holding references to the window and the
// graph.
LiveRunWindow::LiveRunWindow(StationShell& window, LiveGraph& graph)
    : QObject(&window), m_window(window), m_graph(graph)
{
    GraphCanvas* canvas = m_window.graphArea()->graph();
    canvas->setPicture(&m_graph.image());
    // Each resize of the canvas resizes the graph, which then draws at the control's size.
    connect(canvas, &GraphCanvas::resized, this, [this](QSize size) { m_graph.setSize(size); });
}

void LiveRunWindow::connectControls(LiveEvaluation& evaluation)
{
    // The handlers capture this pointer, so the evaluation must outlive the window's controls.
    LiveEvaluation* run = &evaluation;
    GraphArea* area = m_window.graphArea();
    connect(area->recoveryButton(), &QPushButton::clicked, this, [run] { run->requestRecovery(); });
    connect(area->endButton(), &QPushButton::clicked, this, [run] { run->requestEnd(); });
    // Wherever the focus is, also in the stage-change window.
    auto* recovery = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F2), &m_window);
    // ApplicationShortcut fires from any window of the application, not only when the main window
    // is active.
    recovery->setContext(Qt::ApplicationShortcut);
    connect(recovery, &QShortcut::activated, this, [run] { run->requestRecovery(); });
    auto* end = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Escape), &m_window);
    end->setContext(Qt::ApplicationShortcut);
    connect(end, &QShortcut::activated, this, [run] { run->requestEnd(); });

    LivePanels* panels = m_window.panels();
    ValueEntry* heartRate = panels->heartRateEntry();
    // Typed heart rate is allowed only while collecting and when the run's settings do not read
    // the heart rate automatically; it is checked at every signal, since both can change during
    // the run.
    const auto typedHeartRate = [run] {
        return run->collecting() && !run->run()->settings().heartRateAutomatic;
    };
    for (ValuePanel* panel : {panels->heartRate(), panels->meanHeartRate()}) {
        // Clicking either heart-rate panel opens the entry on the current FC text.
        connect(panel, &ValuePanel::valueClicked, this, [run, heartRate, typedHeartRate] {
            if (typedHeartRate())
                heartRate->edit(run->run()->text(LiveValue::FC));
        });
    }
    connect(heartRate, &ValueEntry::confirmed, this, [run, heartRate, typedHeartRate](const QString& text) {
        if (!typedHeartRate())
            return;
        // An accepted value closes the entry; a rejected one reopens it with the same text so it
        // can be corrected.
        if (run->run()->confirmHeartRate(text))
            heartRate->close();
        else
            heartRate->edit(text);
    });
    connect(heartRate, &ValueEntry::stepped, this, [run, heartRate, typedHeartRate](int delta) {
        if (!typedHeartRate())
            return;
        // A step goes to the run at once and the entry closes, unlike the load's steps, which only
        // change the field.
        run->run()->stepHeartRate(delta);
        heartRate->close();
    });

    ValueEntry* load = panels->loadEntry();
    // The load can be typed only while collecting in recovery.
    const auto typedLoad = [run] { return run->collecting() && run->run()->recovery(); };
    connect(panels->load(), &ValuePanel::valueClicked, this, [run, load, typedLoad] {
        if (typedLoad())
            load->edit(run->run()->text(LiveValue::Carga));
    });
    connect(load, &ValueEntry::stepped, this, [run, load, typedLoad](int delta) {
        if (!typedLoad())
            return;
        // The first step starts from the load shown; the next ones go on from the field.
        if (!load->editing())
            load->edit(run->run()->text(LiveValue::Carga));
        // SteppedLoad gives nothing for a text it cannot step, and the field is then left as it
        // is.
        if (const std::optional<QString> stepped = SteppedLoad(load->field()->text(), delta))
            load->setText(*stepped);
    });
    connect(load, &ValueEntry::confirmed, this, [run, load, typedLoad](const QString& text) {
        if (!typedLoad())
            return;
        // The entry closes after the text is handed on, whatever confirmLoad makes of it.
        run->run()->confirmLoad(text);
        load->close();
    });
}

void LiveRunWindow::setCommandsEnabled(bool on)
{
    m_window.SetCommandsEnabled(on);
}

void LiveRunWindow::enableSensorPolling(bool on)
{
    m_window.EnableSensorPolling(on);
}

int LiveRunWindow::sensorIcon(int group) const
{
    return m_window.GetSensorIcon(group);
}

void LiveRunWindow::setSensorIcon(int group, int code)
{
    m_window.SetSensorIcon(group, code);
}

void LiveRunWindow::showRunPanels()
{
    m_window.SetRunPanelsVisible(true);
    // The area is laid out now, so the empty graph that follows gets the control's size.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void LiveRunWindow::setPersonName(const QString& name)
{
    m_window.graphArea()->setAvaliado(name);
}

// Sets the load panel's caption, whether the panels show treadmill values, and whether the
// thirty-second line is shown at all.
void LiveRunWindow::prepareLivePanels(const QString& loadCaption, bool treadmill, bool thirtySecondLine)
{
    LivePanels* panels = m_window.panels();
    panels->load()->header()->setCaption(loadCaption);
    panels->setTreadmill(treadmill);
    m_window.graphArea()->thirtySecondLine()->setVisible(thirtySecondLine);
}

// The clock, the status and the thirty-second line belong to the shell and the graph area; every
// other value goes to its live panel.
void LiveRunWindow::showValue(LiveValue value, const QString& text)
{
    LivePanels* panels = m_window.panels();
    switch (value) {
    case LiveValue::Clock:
        m_window.clock()->setText(text);
        break;
    case LiveValue::Status:
        m_window.setStatusText(text);
        break;
    case LiveValue::FC30s:
        m_window.graphArea()->thirtySecondLine()->setText(text);
        break;
    case LiveValue::VE:
        panels->ventilation()->value()->setText(text);
        break;
    case LiveValue::VEMed:
        panels->meanVentilation()->value()->setText(text);
        break;
    case LiveValue::FC:
        panels->heartRate()->value()->setText(text);
        break;
    case LiveValue::FCMed:
        panels->meanHeartRate()->value()->setText(text);
        break;
    case LiveValue::PFCMax:
        panels->percentOfMaximum()->value()->setText(text);
        break;
    case LiveValue::Carga:
        panels->load()->value()->setText(text);
        break;
    case LiveValue::Inclinacao:
        panels->incline()->value()->setText(text);
        break;
    case LiveValue::VO2:
        panels->vo2()->value()->setText(text);
        break;
    }
}

void LiveRunWindow::showHeart(HeartPicture picture)
{
    // Indexed by the HeartPicture value, so this order must match that enum's order.
    static const char* const names[] = {"imIcnFCDisabled", "imIcnFC", "imIcnFCOn", "imIcnFCOff"};
    const QPixmap shown = ui::Picture(QString::fromLatin1(names[int(picture)]));
    QLabel* heart = m_window.panels()->heart();
    // Readings come ten times a second; the picture changes far less often.
    if (heart->pixmap().cacheKey() != shown.cacheKey())
        heart->setPixmap(shown);
}

void LiveRunWindow::showHeartRateEntry(bool shown)
{
    m_window.panels()->heartRateEntry()->showButtons(shown);
}

void LiveRunWindow::showLoadEntry(bool shown)
{
    m_window.panels()->loadEntry()->showButtons(shown);
}

void LiveRunWindow::setRunButtons(bool recovery, bool end)
{
    m_window.graphArea()->recoveryButton()->setEnabled(recovery);
    m_window.graphArea()->endButton()->setEnabled(end);
}

void LiveRunWindow::graphDrawn()
{
    // Only schedules a repaint of the canvas, which draws the graph image set in the constructor.
    m_window.graphArea()->graph()->update();
}

void LiveRunWindow::showJournalWarning(const QString& text)
{
    QLabel* warning = m_window.graphArea()->journalWarning();
    warning->setText(text);
    // An empty text hides the warning label altogether.
    warning->setVisible(!text.isEmpty());
}
