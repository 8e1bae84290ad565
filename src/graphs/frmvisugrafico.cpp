/*
 * A tool window shows one graph picture, drawn by DrawGraph in Viewer mode into a white bitmap the
 * size of the picture area. The view paints that bitmap through a reference, so whatever drawGraph
 * last assigned is what appears. While drawing, a centred "Aguarde..." label covers the area. The
 * heading, picture, label and button bar are placed by hand on every resize. The bar's buttons
 * copy the picture to the clipboard, save it to a JPEG or bitmap file, or close the window.
 */
#include "graphs/frmvisugrafico.h"

#include "graphs/drawgraph.h"
#include "ui/centeronmain.h"
#include "ui/filedialog.h"
#include "ui/fonts.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/windowparts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace {

// The height of the bottom button bar; the picture area is the window's height minus the heading
// strip and this bar.
constexpr int BarHeight = 36;

// imGrafico: the picture at scale 1 from the top-left corner, on white.
class PictureView : public QWidget
{
public:
    // Holds a reference to the window's bitmap rather than a copy, so reassigning that bitmap
    // changes what the next paint shows.
    PictureView(const QImage& picture, QWidget* parent) : QWidget(parent), picture_(picture) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The white fill covers any part of the widget beyond the bitmap, for example after the
        // window grew and before the next drawing.
        painter.fillRect(rect(), Qt::white);
        painter.drawImage(0, 0, picture_);
    }

private:
    const QImage& picture_;
};

// sdExportar: the typed name's extension follows the chosen filter, and the overwrite question
// is asked about the file that will really be written.
class ExportDialog : public ui::FileDialog
{
public:
    explicit ExportDialog(QWidget* parent)
        : ui::FileDialog(parent, AcceptSave, QStringLiteral("Exportar como"),
                         {ExportFilterText(ExportFilter::Jpeg), ExportFilterText(ExportFilter::Bitmap)})
    {
        setDefaultSuffix(QStringLiteral("jpg"));
        connect(this, &QFileDialog::filterSelected, this, [this] { retypeExtension(); });
    }

    ExportFilter filter() const
    {
        // Only the exact bitmap filter text selects Bitmap; any other selection, including none,
        // counts as JPEG.
        return selectedNameFilter() == ExportFilterText(ExportFilter::Bitmap) ? ExportFilter::Bitmap
                                                                              : ExportFilter::Jpeg;
    }

    void accept() override
    {
        // Retyping the extension before the base accept means the file checked and returned is the
        // one with the chosen filter's extension.
        retypeExtension();
        ui::FileDialog::accept();
    }

private:
    void retypeExtension()
    {
        // When no child with this name exists, or the typed name is blank, the text is left as it
        // is.
        auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name && !name->text().trimmed().isEmpty())
            name->setText(ExportFileName(name->text(), filter()));
    }
};

} // namespace

TfrmVisuGrafico::TfrmVisuGrafico(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVisuGrafico"));
    setWindowTitle(QStringLiteral("Gráfico"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::ApplyWindowLook(this);

    auto* heading = new ui::HeadingStrip(QStringLiteral("Gráfico"), this);
    heading->setObjectName(QStringLiteral("lbGrafico"));
    heading_ = heading;

    imGrafico_ = new PictureView(picture_, this);
    imGrafico_->setObjectName(QStringLiteral("imGrafico"));
    lbAguarde_ = new QLabel(QStringLiteral("Aguarde..."), imGrafico_);
    lbAguarde_->setObjectName(QStringLiteral("lbAguarde"));
    lbAguarde_->setAlignment(Qt::AlignCenter);
    lbAguarde_->setFont(ui::ArialPixels(24, false));
    lbAguarde_->hide();

    bar_ = new QWidget(this);
    btAreaTransf_ = MakeToolButton("btAreaTransf", "imBtnKlipper",
                                   QStringLiteral("Exportar gráfico para Área de Transferência..."), bar_);
    btSalvar_ = MakeToolButton("btSalvar", "imBtnDocumentSave",
                               QStringLiteral("Exportar gráfico para arquivo..."), bar_);
    btFechar_ = MakeToolButton("btFechar", "imBtnApplicationExit", QStringLiteral("Fechar Gráfico..."), bar_);
    connect(btAreaTransf_, &QToolButton::clicked, this, &TfrmVisuGrafico::copyToClipboard);
    connect(btSalvar_, &QToolButton::clicked, this, &TfrmVisuGrafico::salvar);
    connect(btFechar_, &QToolButton::clicked, this, &QDialog::close);

    // The starting picture area is 776 by 348 pixels, with the heading strip and button bar added
    // to get the window's height.
    resize(776, 348 + ui::HeadingStripHeight + BarHeight);
    placeControls(); // a hidden window gets its resize event only when shown
    ui::CenterOnMain(this);
}

QSize TfrmVisuGrafico::pictureAreaSize() const
{
    return imGrafico_->size();
}

void TfrmVisuGrafico::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeControls();
}

void TfrmVisuGrafico::placeControls()
{
    const int w = width();
    const int h = height();
    // The heading strip is inset 3 pixels on each side.
    heading_->setGeometry(3, 0, w - 6, ui::HeadingStripHeight);
    imGrafico_->setGeometry(0, ui::HeadingStripHeight, w, h - ui::HeadingStripHeight - BarHeight);
    // The label spans the whole picture area, so its centred text sits in the middle of the graph.
    lbAguarde_->setGeometry(imGrafico_->rect());
    bar_->setGeometry(0, h - BarHeight, w, BarHeight);
    btAreaTransf_->move(2, 1);
    btSalvar_->move(38, 1);
    // The close button keeps 34 pixels from the right edge, so it follows the window's width.
    btFechar_->move(w - 34, 1);
}

void TfrmVisuGrafico::setAguardeVisible(bool visible)
{
    lbAguarde_->setVisible(visible);
    // repaint paints at once instead of later, so the label appears before the long drawing starts
    // and disappears right after it.
    if (isVisible())
        imGrafico_->repaint();
}

void TfrmVisuGrafico::drawGraph(TGrafico& graph, const TDados& dados)
{
    setAguardeVisible(true);
    // A fresh white bitmap of the current area size means a resized window gets a graph that fits
    // it exactly.
    picture_ = WhiteBitmap(pictureAreaSize());
    DrawGraph(picture_, GraphMode::Viewer, dados, graph, GraphOutput::Screen);
    // Hiding "Aguarde..." repaints the picture; a hidden window paints it when shown.
    setAguardeVisible(false);
}

void TfrmVisuGrafico::copyToClipboard()
{
    QGuiApplication::clipboard()->setImage(picture_);
}

QString TfrmVisuGrafico::exportPicture(const QString& name, ExportFilter filter)
{
    // An empty path means the picture was not written; the message names the file as
    // ExportFileName would form it from the given name and filter.
    const QString path = SaveGraphPicture(picture_, name, filter);
    if (path.isEmpty())
        ui::ShowNotWritten(ExportFileName(name, filter), this);
    return path;
}

void TfrmVisuGrafico::salvar()
{
    ExportDialog dialog(this);
    // An empty choice means the dialog was cancelled, and nothing is written.
    if (const QString file = dialog.choose(); !file.isEmpty())
        exportPicture(file, dialog.filter());
}
