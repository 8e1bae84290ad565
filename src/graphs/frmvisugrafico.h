#pragma once

#include "graphs/graphexport.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QToolButton;
struct TDados;
struct TGrafico;

// "Gráfico": the window in which the browser shows the graph of one sample column, and from which
// the picture goes to the clipboard or to a JPEG or bitmap file. Shown without being modal.
class TfrmVisuGrafico : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmVisuGrafico(QWidget* parent = nullptr);

    // The picture the renderer draws on; it is shown at scale 1 from the top-left corner.
    QImage& picture() { return picture_; }
    // The area the picture fills (776 x 348 at the designed size).
    QSize pictureAreaSize() const;
    // "Aguarde..." over the picture, painted at once.
    void setAguardeVisible(bool visible);
    // The browser's drawing of a graph it has described: "Aguarde...", a white picture of the
    // picture area's size, the graph in viewer mode, then the refreshed picture.
    void drawGraph(TGrafico& graph, const TDados& dados);

    // btAreaTransf: the picture to the clipboard.
    void copyToClipboard();
    // btSalvar once the save dialog chose `name` under `filter`: the path written, or empty after
    // reporting the failure.
    QString exportPicture(const QString& name, ExportFilter filter);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The heading, picture and button bar follow the window's width and height.
    void placeControls();
    void salvar();

    QImage picture_;
    QWidget* heading_;
    QWidget* imGrafico_;
    QLabel* lbAguarde_;
    QWidget* bar_;
    QToolButton* btAreaTransf_;
    QToolButton* btSalvar_;
    QToolButton* btFechar_;
};
