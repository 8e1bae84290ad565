#pragma once

#include "evaluation/panellayout.h"

#include <QColor>
#include <QWidget>

class QLabel;
class QToolButton;
class ValueEntry;

namespace ui {
class HeadingStrip;
}

// One value panel of the live column: a heading strip with its caption over a large value in
// bold Courier New on white.
class ValuePanel : public QWidget
{
    Q_OBJECT
public:
    // name: the panel's name ("VE" gives the panel pnVE and the value instVE).
    ValuePanel(const QString& name, const QString& caption, const QString& value, const QColor& colour,
               QWidget* parent = nullptr);

    ui::HeadingStrip* header() const { return m_header; }
    QLabel* value() const { return m_value; }
    // A small flat button at the right of the heading (the load, incline and VO2 panels).
    QToolButton* addHeaderButton(const QString& text);
    // A small picture at the right of the heading (the heart of the heart-rate panel).
    QLabel* addHeaderPicture();

    // The value's font size (points).
    void setValueFontSize(int points);
    // Places the heading's button and picture again (after a change of the button's text).
    void placeHeaderItems();

signals:
    // A click on the value or its background.
    void valueClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::HeadingStrip* m_header;
    QLabel* m_value;
    QList<QWidget*> m_headerItems;
};

// The column of value panels at the left of the evaluation area, laid out by the rules of
// ComputePanelLayout whenever its height changes. The evaluation run fills the values.
class LivePanels : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ColumnWidth = 200;

    explicit LivePanels(QWidget* parent = nullptr);

    ValuePanel* ventilation() const { return m_ve; }
    ValuePanel* meanVentilation() const { return m_veMed; }
    ValuePanel* heartRate() const { return m_fc; }
    ValuePanel* meanHeartRate() const { return m_fcMed; }
    ValuePanel* percentOfMaximum() const { return m_pfcMax; }
    ValuePanel* load() const { return m_carga; }
    ValuePanel* incline() const { return m_inclinacao; }
    ValuePanel* vo2() const { return m_vo2; }
    // The small heart of the heart-rate panel (shown when the heart rate comes from the receiver).
    QLabel* heart() const { return m_heart; }
    // The typed heart rate (Enter confirms) and the typed load of recovery.
    ValueEntry* heartRateEntry() const { return m_fcEntry; }
    ValueEntry* loadEntry() const { return m_cargaEntry; }

    // Shows or hides the "FC Med" panel; the column is laid out again.
    void setMeanHeartRateShown(bool shown);
    bool meanHeartRateShown() const { return m_meanShown; }

    // The panel sharing the last place (1 load, 2 incline, 3 VO2); the header buttons move on.
    int toggleState() const { return m_toggleState; }
    void setToggleState(int state);
    // Whether the evaluated protocol runs on a treadmill, which has the incline panel.
    void setTreadmill(bool treadmill);

    // Places the panels for the column's height.
    void layoutPanels();
    PanelLayout currentLayout() const { return m_layout; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ValuePanel* m_ve;
    ValuePanel* m_veMed;
    ValuePanel* m_fc;
    ValuePanel* m_fcMed;
    ValuePanel* m_pfcMax;
    ValuePanel* m_carga;
    ValuePanel* m_inclinacao;
    ValuePanel* m_vo2;
    QLabel* m_heart;
    ValueEntry* m_fcEntry;
    ValueEntry* m_cargaEntry;
    QToolButton* m_cargaToggle;
    bool m_meanShown = false;
    bool m_treadmill = false;
    int m_toggleState = 1;
    PanelLayout m_layout;
};
