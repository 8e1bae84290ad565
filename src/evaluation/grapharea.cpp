/*
 * Lays out the right side of the evaluation area: a header row with the evaluated person's name, a
 * hidden 30-second heart-rate label and two disabled buttons, then a hidden red warning strip,
 * then the canvas for the live graph. GraphCanvas only paints a picture it is handed and reports
 * each new size, so whoever draws the picture can size it to fit. GraphArea builds and arranges
 * the widgets and hands out pointers to them for the evaluation run to fill and enable.
 */
#include "evaluation/grapharea.h"

#include "ui/fonts.h"
#include "ui/look.h"
#include "ui/pictures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

GraphCanvas::GraphCanvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imGrafico"));
    // The paint always fills the whole rectangle with white first, so Qt need not clear the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Ignored lets the layout shrink the canvas below the picture's size; the picture is never
    // scaled, only clipped at the right and bottom.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void GraphCanvas::setPicture(const QImage* picture)
{
    m_picture = picture;
    // The canvas keeps only the pointer, so a repaint is asked for at once to show the new or
    // cleared picture.
    update();
}

void GraphCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_picture)
        painter.drawImage(0, 0, *m_picture);
}

void GraphCanvas::resizeEvent(QResizeEvent* event)
{
    // Only the size goes out: until a new picture is set, the old one keeps being painted at its
    // own size.
    emit resized(event->size());
}

GraphArea::GraphArea(QWidget* parent)
    : QWidget(parent), m_nome(new QLabel(this)), m_journalWarning(new QLabel(this)),
      m_fc30s(new QLabel(this)), m_recuperacao(new QPushButton(QStringLiteral("Recuperação"), this)),
      m_encerrar(new QPushButton(QStringLiteral("Encerrar"), this)), m_graph(new GraphCanvas(this))
{
    setObjectName(QStringLiteral("pnGrafico"));
    auto* avaliado = new QLabel(QStringLiteral(" Avaliado: "), this);
    avaliado->setObjectName(QStringLiteral("lbAvaliado"));
    avaliado->setFont(ui::ArialPixels(21, true));
    m_nome->setObjectName(QStringLiteral("lbAvaliadoNome"));
    m_nome->setFont(ui::ArialPixels(21, false));
    // A long name gives way to the 30-second line and the buttons.
    m_nome->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_fc30s->setObjectName(QStringLiteral("lbFC30s"));
    m_fc30s->hide();
    // Arial bold at 26 points until the window's width sets another size.
    setThirtySecondFontSize(26);

    m_recuperacao->setObjectName(QStringLiteral("btRecuperacao"));
    m_recuperacao->setToolTip(
        QStringLiteral("Finalizar Avaliação e Iniciar Recuperação com Cargas Zeradas... (SHIFT+F2)"));
    m_recuperacao->setIcon(ui::Picture(QStringLiteral("imBtnRecuperacao")));
    m_encerrar->setObjectName(QStringLiteral("btEncerrar"));
    m_encerrar->setToolTip(QStringLiteral("Encerrar a Avaliação (SHIFT+ESC)"));
    m_encerrar->setIcon(ui::Picture(QStringLiteral("imBtnEncerrar")));
    // Both stay disabled until the run enables them, and take no focus, so clicking them leaves
    // keyboard focus where it was.
    for (QPushButton* button : {m_recuperacao, m_encerrar}) {
        button->setEnabled(false);
        button->setFocusPolicy(Qt::NoFocus);
    }

    // The buttons are right-aligned, the 30-second line just left of them.
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(avaliado);
    top->addWidget(m_nome, 1);
    top->addWidget(m_fc30s);
    top->addSpacing(8);
    top->addWidget(m_recuperacao);
    top->addWidget(m_encerrar);
    m_journalWarning->setObjectName(QStringLiteral("lbDiarioAviso"));
    m_journalWarning->setWordWrap(true);
    m_journalWarning->setFont(ui::ArialPixels(15, true));
    m_journalWarning->setStyleSheet(
        QStringLiteral("QLabel { background: rgb(192, 0, 0); color: white; padding: 4px 8px; }"));
    // A hidden widget takes no room in the layout, so the graph fills the strip's space until a
    // warning shows.
    m_journalWarning->hide();

    auto* area = new QVBoxLayout(this);
    area->setContentsMargins(0, 0, 0, 0);
    area->addLayout(top);
    area->addWidget(m_journalWarning);
    // Stretch 1 gives the graph all the height the header row and the warning strip leave over.
    area->addWidget(m_graph, 1);
}

void GraphArea::setAvaliado(const QString& name)
{
    m_nome->setText(name);
}

void GraphArea::setThirtySecondFontSize(int points)
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPointSize(points);
    m_fc30s->setFont(font);
}
