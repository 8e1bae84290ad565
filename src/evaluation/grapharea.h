#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The live graph's control (imGrafico): the graph's picture from the top-left corner, on white.
// It tells its size, to which the picture is drawn.
class GraphCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit GraphCanvas(QWidget* parent = nullptr);

    // The picture to show; it must stay alive while it is shown (nullptr: none).
    void setPicture(const QImage* picture);

signals:
    void resized(QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const QImage* m_picture = nullptr;
};

// The right of the evaluation area: the evaluated person's name, the 30-second heart-rate line
// and the "Recuperação" and "Encerrar" buttons above the live graph. The evaluation run fills it.
class GraphArea : public QWidget
{
    Q_OBJECT
public:
    explicit GraphArea(QWidget* parent = nullptr);

    // The person's name after " Avaliado: ".
    void setAvaliado(const QString& name);
    QLabel* thirtySecondLine() const { return m_fc30s; }
    // Font size (points) of the 30-second line, which follows the window's width.
    void setThirtySecondFontSize(int points);
    QPushButton* recoveryButton() const { return m_recuperacao; }
    QPushButton* endButton() const { return m_encerrar; }
    // Where the live graph is drawn.
    GraphCanvas* graph() const { return m_graph; }
    // A warning strip above the graph, hidden while it has nothing to say.
    QLabel* journalWarning() const { return m_journalWarning; }

private:
    QLabel* m_nome;
    QLabel* m_journalWarning;
    QLabel* m_fc30s;
    QPushButton* m_recuperacao;
    QPushButton* m_encerrar;
    GraphCanvas* m_graph;
};
