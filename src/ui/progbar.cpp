/*
 * Implements the shared progress window. The constructor lays the bar over a background picture.
 * The reporter calls set the title, the range and the position, and show and hide the window. Each
 * change to the bar calls repaint(), which paints at once instead of waiting for the event loop.
 */
#include "ui/progbar.h"

#include "ui/centeronmain.h"
#include "ui/look.h"
#include "ui/pictures.h"

#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>

TfrmProgBar::TfrmProgBar(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_image(new QLabel(this)), m_bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmProgBar"));
    setWindowTitle(QStringLiteral("Gerando gráfico..."));
    ui::ApplyWindowLook(this);
    setFixedSize(320, 64);

    m_image->setPixmap(ui::Picture(QStringLiteral("imProgBar")));
    m_image->setScaledContents(true);
    // Runs after setFixedSize, so the picture covers the whole 320 x 64 window. It is not in the
    // layout, which places only the bar.
    m_image->setGeometry(rect());

    m_bar->setObjectName(QStringLiteral("pbProgBar"));
    m_bar->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_bar);
}

void TfrmProgBar::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void TfrmProgBar::setRange(int minimum, int maximum)
{
    m_bar->setRange(minimum, maximum);
    m_bar->repaint();
}

void TfrmProgBar::setPosition(int position)
{
    m_bar->setValue(position);
    m_bar->repaint();
}

void TfrmProgBar::showProgress()
{
    // Centred before show() so the window first appears in its final place.
    ui::CenterOnMain(this);
    show();
    repaint();
}

void TfrmProgBar::closeProgress()
{
    hide();
}

void TfrmProgBar::hold(int milliseconds)
{
    // Blocks the calling thread, so no events are handled during the wait.
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}
