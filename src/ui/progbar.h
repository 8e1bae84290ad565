#pragma once

#include "store/progress.h"

#include <QWidget>

class QLabel;
class QProgressBar;

// The shared progress window: small, always on top, without a close button; its title is the
// caption and its bar (pbProgBar) lies over the picture "imProgBar". One instance, created by the
// main window, serves every long operation; the operation sets caption, range and position and
// shows and closes it. Long operations run without yielding, so every change repaints at once.
class TfrmProgBar : public QWidget, public ProgressReporter
{
    Q_OBJECT
public:
    explicit TfrmProgBar(QWidget* parent = nullptr);

    void setCaption(const QString& caption) override;
    void setRange(int minimum, int maximum) override;
    void setPosition(int position) override;
    void showProgress() override;
    void closeProgress() override;
    void hold(int milliseconds) override;

    QProgressBar* pbProgBar() const { return m_bar; }

private:
    QLabel* m_image;
    QProgressBar* m_bar;
};
