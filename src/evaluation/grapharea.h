#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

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
    QLabel* graph() const { return m_graph; }

private:
    QLabel* m_nome;
    QLabel* m_fc30s;
    QPushButton* m_recuperacao;
    QPushButton* m_encerrar;
    QLabel* m_graph;
};
