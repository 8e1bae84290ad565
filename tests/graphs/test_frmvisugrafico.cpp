/*
 * Tests the graph viewer TfrmVisuGrafico and the helper ExportFileName. A column graph of VE over
 * generated samples is drawn into the viewer. The picture is then checked on screen, on the
 * clipboard, and in files saved as JPEG or bitmap. exportPicture takes the file extension from the
 * chosen filter and reports failures through messages. The "Exportar como" file dialog is driven
 * from a timer, and every picture check uses the 776 by 348 drawing area.
 */
#include "graphs/frmvisugrafico.h"
#include "graphs/graphexport.h"
#include "graphs/graphsetups.h"
#include "graphtesting.h"
#include "support/files.h"
#include "support/fulldisk.h"
#include "support/messagerecorder.h"
#include "support/stricttest.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace graphtesting;

namespace {

// Builds 300 samples in which sample k has time 4k and VE 20 + k/5, so for k = 10 the point is at
// time 40 with VE 22.
std::unique_ptr<TDados> Test()
{
    return Samples(300, [](TAmostra& a, int k) {
        a.TempoTotal = 4 * k;
        a.VE = 20 + k / 5.0;
    });
}

// The viewer with a VE graph drawn, as the browser leaves it.
void DrawVE(TfrmVisuGrafico& viewer)
{
    // Uses the non-cycle column setup for VarVE, the same one checked in the graph setup tests.
    auto graph = std::make_unique<TGrafico>();
    SetupColumnGraph(*graph, VarVE, false);
    viewer.drawGraph(*graph, *Test());
}

// Clipboard and file images can come back in another pixel format, so both sides are converted to
// ARGB32 and only pixel values are compared.
QImage Argb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestFrmVisuGrafico : public StrictTest
{
    Q_OBJECT

private slots:
    void showsTheDesignedWindow();
    void drawsTheGraphOnThePicture();
    void copiesThePictureToTheClipboard();
    void exportFileName_data();
    void exportFileName();
    void savesAJpegUnderTheJpegFilter();
    void savesABitmapUnderTheBitmapFilter();
    void failedSaveIsReported_data();
    void failedSaveIsReported();
    void saveDialogRetypesTheExtension();
};

void TestFrmVisuGrafico::showsTheDesignedWindow()
{
    TfrmVisuGrafico viewer;
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Gráfico"));
    QVERIFY(viewer.windowFlags().testFlag(Qt::Tool));
    // The window has the width of the 776 by 348 picture area and 25 plus 36 more pixels of
    // height, 409 in all.
    QCOMPARE(viewer.size(), QSize(776, 348 + 25 + 36));
    QCOMPARE(viewer.pictureAreaSize(), QSize(776, 348));
    const auto* aguarde = viewer.findChild<QLabel*>(QStringLiteral("lbAguarde"));
    QCOMPARE(aguarde->text(), QStringLiteral("Aguarde..."));
    QCOMPARE(aguarde->font().pixelSize(), 24);
    QVERIFY(aguarde->isHidden());
    const QList<QPair<QString, QString>> buttons{
        {"btAreaTransf", "Exportar gráfico para Área de Transferência..."},
        {"btSalvar", "Exportar gráfico para arquivo..."},
        {"btFechar", "Fechar Gráfico..."}};
    for (const auto& [name, hint] : buttons) {
        const auto* button = viewer.findChild<QToolButton*>(name);
        QVERIFY2(button, qPrintable(name));
        QCOMPARE(button->toolTip(), hint);
        QVERIFY(!button->icon().isNull());
    }
    // right() is inclusive, so 775 puts the close button flush with the right edge of the
    // 776-pixel-wide window.
    QCOMPARE(viewer.findChild<QToolButton*>(QStringLiteral("btFechar"))->geometry().right(), 776 - 1);
}

void TestFrmVisuGrafico::drawsTheGraphOnThePicture()
{
    TfrmVisuGrafico viewer;
    viewer.show();
    DrawVE(viewer);
    QCOMPARE(viewer.picture().size(), QSize(776, 348));
    // The VE colour (0, 0, 160) set by SetupColumnGraph must appear within this plot rectangle,
    // and the waiting label must be hidden again after drawing.
    QVERIFY(HasInk(viewer.picture(), QRect(43, 30, 730, 290), ToQColor(ColorRGB(0, 0, 160))));
    QVERIFY(viewer.findChild<QLabel*>(QStringLiteral("lbAguarde"))->isHidden());
}

void TestFrmVisuGrafico::copiesThePictureToTheClipboard()
{
    TfrmVisuGrafico viewer;
    DrawVE(viewer);
    // Clearing first keeps an image left on the clipboard earlier from passing the check.
    QGuiApplication::clipboard()->clear();
    viewer.findChild<QToolButton*>(QStringLiteral("btAreaTransf"))->click();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(776, 348));
    QCOMPARE(Argb(copied), Argb(viewer.picture()));
}

void TestFrmVisuGrafico::exportFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("expected");

    // The filter decides the extension, replacing an existing one or adding a missing one. Only
    // the part after the last dot of the file name counts, so "teste.1.bmp" keeps "teste.1" and
    // the folder "a.b" is untouched. The new extension is written in lower case, as "GRAF.JPG"
    // becoming "GRAF.jpg" shows.
    const int jpeg = int(ExportFilter::Jpeg), bitmap = int(ExportFilter::Bitmap);
    QTest::newRow(".bmp under JPG") << "graf.bmp" << jpeg << "graf.jpg";
    QTest::newRow(".jpg under bitmap") << "graf.jpg" << bitmap << "graf.bmp";
    QTest::newRow("no extension, bitmap") << "graf" << bitmap << "graf.bmp";
    QTest::newRow("no extension, JPG") << "graf" << jpeg << "graf.jpg";
    QTest::newRow("upper case") << "GRAF.JPG" << jpeg << "GRAF.jpg";
    QTest::newRow("dots in the name") << "teste.1.bmp" << jpeg << "teste.1.jpg";
    QTest::newRow("dot in a folder") << "/tmp/a.b/graf" << bitmap << "/tmp/a.b/graf.bmp";
}

void TestFrmVisuGrafico::exportFileName()
{
    QFETCH(QString, name);
    QFETCH(int, filter);
    QFETCH(QString, expected);
    QCOMPARE(ExportFileName(name, ExportFilter(filter)), expected);
}

void TestFrmVisuGrafico::savesAJpegUnderTheJpegFilter()
{
    QTemporaryDir dir;
    TfrmVisuGrafico viewer;
    DrawVE(viewer);
    // Asked for graf.bmp under the JPEG filter, exportPicture saves graf.jpg, returns that path
    // and creates no .bmp file.
    const QString path = viewer.exportPicture(dir.filePath(QStringLiteral("graf.bmp")), ExportFilter::Jpeg);
    QCOMPARE(path, dir.filePath(QStringLiteral("graf.jpg")));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("graf.bmp"))));

    QImageReader reader(path);
    // The format is taken from the bytes, not the suffix, so a bitmap saved under a .jpg name
    // would fail here.
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage saved = reader.read();
    QCOMPARE(saved.size(), QSize(776, 348));
    // Quality 100: on average the pixels are almost those of the picture.
    const QImage picture = Argb(viewer.picture());
    const QImage back = Argb(saved);
    double error = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb a = picture.pixel(x, y), b = back.pixel(x, y);
            error +=
                std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    // The sum over 776 × 348 pixels and three channels is divided by 810144, giving the mean
    // difference per channel, which must stay below one level.
    error /= 3.0 * picture.width() * picture.height();
    QVERIFY2(error < 1, qPrintable(QString::number(error)));
}

void TestFrmVisuGrafico::savesABitmapUnderTheBitmapFilter()
{
    QTemporaryDir dir;
    TfrmVisuGrafico viewer;
    DrawVE(viewer);
    const QString path = viewer.exportPicture(dir.filePath(QStringLiteral("graf")), ExportFilter::Bitmap);
    QCOMPARE(path, dir.filePath(QStringLiteral("graf.bmp")));
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), QByteArray("bmp"));
    // Bitmap is lossless, so the saved image must match the picture exactly, with no tolerance as
    // for JPEG.
    QCOMPARE(Argb(reader.read()), Argb(viewer.picture()));
}

void TestFrmVisuGrafico::failedSaveIsReported_data()
{
    QTest::addColumn<bool>("fullDisk");
    // One row writes under folders that do not exist, and the other fills the disk after writing
    // an older file with the same name.
    QTest::newRow("missing folder") << false;
    QTest::newRow("full disk") << true;
}

void TestFrmVisuGrafico::failedSaveIsReported()
{
    QFETCH(bool, fullDisk);
    FullDisk disk;
    MessageRecorder messages;
    TfrmVisuGrafico viewer;
    DrawVE(viewer);
    const QString path =
        disk.filePath(fullDisk ? QStringLiteral("graf.jpg") : QStringLiteral("nao/existe/graf.jpg"));
    // On a full disk a picture of that name stays as it was, not cut short.
    if (fullDisk) {
        QVERIFY(WriteFile(path, "an older picture"));
        QVERIFY(disk.fill());
    }
    // In both rows exportPicture returns an empty string, and the disk is released right after the
    // save, before any check.
    const QString saved = viewer.exportPicture(path, ExportFilter::Jpeg);
    disk.release();
    QCOMPARE(saved, QString());
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().caption, QStringLiteral("Erro"));
    // takeText holds the message text, which must contain the full path that failed.
    QVERIFY(messages.takeText().contains(path));
    if (fullDisk)
        QCOMPARE(ReadFile(path), QByteArray("an older picture"));
}

void TestFrmVisuGrafico::saveDialogRetypesTheExtension()
{
    QTemporaryDir dir;
    TfrmVisuGrafico viewer;
    viewer.show();
    DrawVE(viewer);

    // Type "graf.bmp" under the JPG filter, change to the bitmap filter and back, then save.
    QStringList typed;
    QString title;
    // The zero-delay timer fires only when the event loop runs again, which is inside the modal
    // file dialog opened by the click below. That is why the dialog is found as the active modal
    // widget. A failing QVERIFY here only leaves the lambda.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        title = dialog->windowTitle();
        dialog->setDirectory(dir.path());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QCOMPARE(types->count(), 2);
        QCOMPARE(types->itemText(0), QStringLiteral("JPG (*.jpg)"));
        QCOMPARE(types->itemText(1), QStringLiteral("Bitmap (*.bmp)"));
        name->setText(QStringLiteral("graf.bmp"));
        types->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // signal is raised by hand to make the dialog react as it would to a user.
        emit types->activated(1);
        typed << name->text();
        types->setCurrentIndex(0);
        emit types->activated(0);
        // Under the bitmap filter the typed graf.bmp stays as it is. Back under JPG the dialog
        // retypes it as graf.jpg.
        typed << name->text();
        // The name is typed as graf.bmp again while JPG is selected, so the file saved on accept
        // must still be graf.jpg.
        name->setText(QStringLiteral("graf.bmp"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    viewer.findChild<QToolButton*>(QStringLiteral("btSalvar"))->click();

    QCOMPARE(title, QStringLiteral("Exportar como"));
    QCOMPARE(typed, (QStringList{"graf.bmp", "graf.jpg"}));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("graf.jpg"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("graf.bmp"))));
}

QTEST_MAIN(TestFrmVisuGrafico)
#include "test_frmvisugrafico.moc"
