/*
 * Checks the picture holder. Every name the windows ask for must be listed by PictureNames and
 * must draw at least one visible pixel. Border, toolbar, menu and button pictures must have fixed
 * sizes. Disabled toolbar pictures must be grey and must match the disabled mode of their toolbar
 * icon. Sensor pictures must exist only for the codes they accept, and the four zoom pictures must
 * each differ from the others.
 */
#include "support/stricttest.h"
#include "ui/pictures.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>

namespace {

// Every picture the windows ask the holder for.
const QStringList HolderNames = {
    "imMoldura_canto_esq", "imMoldura_centro", "imMoldura_canto_dir",
    // panel backgrounds
    "imCadastro", "imBackup", "imInicio", "imNovoAvaliado", "imNovoGrupo", "imPortaSerialMoldura",
    "imProgBar", "imNovoProtocolo", "imEstagiosMoldura", "imEstagiosLinha", "imTipoErgometroLinha",
    "imConfGraficoMoldura", "imCriterios", "imExportarCampos", "imExportarCamposLista", "imFrmFCLimiar",
    "imFCLimiarLinha", "imFCLimiarObsLinha", "imRelatorioMoldura", "imLogotipoMoldura",
    "imAvaliadoresMoldura", "imNovoAvaliador", "imSobre", "imNovaAvaliacao", "imExportarExcelLinha",
    "imPontoLinha",
    // toolbar
    "imCadAvaliadosE", "imCadAvaliadosD", "imCadGruposE", "imCadGruposD", "imCadProtocolosE",
    "imCadProtocolosD", "imNovaAvaliacaoE", "imNovaAvaliacaoD", "imVisualizarAvaliacaoE",
    "imVisualizarAvaliacaoD", "imComunicacaoE", "imComunicacaoD", "imParametrosE", "imParametrosD",
    "imConfigGraficoE", "imConfigGraficoD", "imBackupE", "imBackupD", "imFecharE", "imFecharD",
    // menu
    "imCadAvaliadosMenu", "imCadGruposMenu", "imCadProtocolosMenu", "imNovaAvaliacaoMenu",
    "imVisualizarAvaliacaoMenu", "imParametrosMenu", "imConfigGraficoMenu", "imBackupMenu",
    "imComunicacaoMenu", "imFecharMenu", "imSobreMenu",
    // buttons
    "imBtnAbrir", "imDocumentNew", "imDocumentEdit", "imDocumentPreview", "imDocumentClose",
    "imDocumentPreviewPlus", "imApplicationExit", "imGoPreviousView", "imGoNextView", "imGoFirstView",
    "imGoLastView", "imDialogOkApply", "imDialogCancel", "imSystemRun", "imSystemRun12", "imBtnSerialTeste",
    "imBtnDocumentPrint", "imBtnDocumentExcel", "imBtnDocumentTxt", "imBtnApplicationExit",
    "imBtnCadAvaliados", "imBtnCadGrupos", "imBtnCadProtocolos", "imBtnCadAvaliadores", "imBtnDocumentSave",
    "imBtnKlipper", "imBtnDocumentPDF", "imBtnDocumentPrintConfigure", "imBtnZoomFitBest",
    "imBtnZoomFitWidth", "imBtnZoomFit100", "imBtnFCRepouso", "imBtnEncerrar", "imBtnRecuperacao",
    "imRemover16",
    // icons
    "imFC", "imTip", "imSensorNotFound", "imSensorDisabled", "imSensorOK", "imIcnFC", "imIcnFCOn",
    "imIcnFCOff", "imIcnFCDisabled", "imIconExcelModel", "imIconExcelNew"};

// Returns true at the first pixel with alpha above zero. A null pixmap converts to an empty image,
// so the loops never run and the result is false, which makes a missing picture fail the check.
bool HasVisiblePixels(const QPixmap& picture)
{
    const QImage image = picture.toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

class TestPictures : public StrictTest
{
    Q_OBJECT

private slots:
    void everyNameHasAPicture();
    void sizesOfTheirRoles();
    void disabledToolbarPicturesAreGrey();
    void statusIcons();
    void zoomSignsKeepTheirOwnPicture();
};

void TestPictures::everyNameHasAPicture()
{
    const QStringList known = ui::PictureNames();
    for (const QString& name : HolderNames) {
        // qPrintable(name) puts the failing name into the failure message, so one run shows which
        // picture is absent.
        QVERIFY2(known.contains(name), qPrintable(name));
        QVERIFY2(HasVisiblePixels(ui::Picture(name)), qPrintable(name));
    }
    // An unknown name yields a null pixmap rather than a placeholder picture.
    QVERIFY(ui::Picture(QStringLiteral("imNoSuchPicture")).isNull());
}

void TestPictures::sizesOfTheirRoles()
{
    QCOMPARE(ui::Picture(QStringLiteral("imMoldura_canto_esq")).size(), QSize(3, 25));
    QCOMPARE(ui::Picture(QStringLiteral("imMoldura_canto_dir")).size(), QSize(3, 25));
    // The centre piece is pinned only on its height, while both corners are fixed at 3 by 25.
    QCOMPARE(ui::Picture(QStringLiteral("imMoldura_centro")).height(), 25);
    // Toolbar pictures are 32 square, menu pictures and imRemover16 are 16 square, and
    // imSystemRun12 is 12 square.
    QCOMPARE(ui::Picture(QStringLiteral("imCadAvaliadosE")).size(), QSize(32, 32));
    QCOMPARE(ui::Picture(QStringLiteral("imCadAvaliadosMenu")).size(), QSize(16, 16));
    QCOMPARE(ui::Picture(QStringLiteral("imRemover16")).size(), QSize(16, 16));
    QCOMPARE(ui::Picture(QStringLiteral("imSystemRun12")).size(), QSize(12, 12));
}

void TestPictures::disabledToolbarPicturesAreGrey()
{
    const QImage disabled = ui::Picture(QStringLiteral("imFecharD")).toImage();
    // Every pixel with any alpha must have equal red, green and blue; fully transparent pixels are
    // skipped.
    for (int y = 0; y < disabled.height(); ++y) {
        for (int x = 0; x < disabled.width(); ++x) {
            const QRgb pixel = disabled.pixel(x, y);
            if (qAlpha(pixel) > 0)
                QVERIFY(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel));
        }
    }
    // ToolbarIcon takes the name without its E or D suffix, and its 32-pixel Disabled pixmap must
    // equal the D picture pixel for pixel.
    const QIcon icon = ui::ToolbarIcon(QStringLiteral("imFechar"));
    QCOMPARE(icon.pixmap(32, QIcon::Disabled).toImage(), disabled);
}

void TestPictures::statusIcons()
{
    // With first argument 1, codes 1 to 4 give pictures; with 2, codes 1 to 5. Codes outside those
    // ranges, such as 5 for 1 and 0 for 2, give null pixmaps.
    for (int code = 1; code <= 4; ++code)
        QVERIFY(HasVisiblePixels(ui::SensorPicture(1, code)));
    for (int code = 1; code <= 5; ++code)
        QVERIFY(HasVisiblePixels(ui::SensorPicture(2, code)));
    QVERIFY(ui::SensorPicture(1, 5).isNull());
    QVERIFY(ui::SensorPicture(2, 0).isNull());
    // SensorPicture(1, 1) is the same image as imSensorOK.
    QCOMPARE(ui::SensorPicture(1, 1).toImage(), ui::Picture(QStringLiteral("imSensorOK")).toImage());
}

void TestPictures::zoomSignsKeepTheirOwnPicture()
{
    // The zoom buttons are drawn over the magnifier icon, which another button shows plain.
    const QStringList names{"imDocumentPreviewPlus", "imBtnZoomFitBest", "imBtnZoomFitWidth",
                            "imBtnZoomFit100"};
    // Each unordered pair is compared once because j starts after i, so four names give six
    // comparisons, and the message names both pictures of a failing pair.
    for (int i = 0; i < names.size(); ++i)
        for (int j = i + 1; j < names.size(); ++j)
            QVERIFY2(ui::Picture(names[i]).toImage() != ui::Picture(names[j]).toImage(),
                     qPrintable(names[i] + u' ' + names[j]));
}

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
