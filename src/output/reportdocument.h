#pragma once

// The printed evaluation report: one document of three reports (the summary, six graphs, the
// table of samples), each page under the same header, laid out in report pixels (96 to the inch,
// a band 718 pixels wide) and mapped to an A4 portrait page.

#include <QDateTime>
#include <QImage>
#include <QString>
#include <array>
#include <memory>

class ExportSource;
class QPainter;
class QPrinter;

// What the laboratory's settings give the report.
struct ReportLaboratory
{
    QString nome;
    QString rodape;        // footer text; empty hides the footer and its rule
    double margemInf = 10; // bottom margin in mm (10 to 21)
};

// Everything one print needs besides the evaluation itself.
struct ReportInput
{
    ReportLaboratory laboratorio;
    QImage summaryLogo; // the summary's logo
    QImage pageLogo;    // the logo of the graphs and the sample table
    QString version;    // the program's four-number version
    QDateTime printedAt;
    std::array<QImage, 6> graphs; // the six report graphs, drawn at print resolution
};

class ReportDocument
{
public:
    ReportDocument(std::shared_ptr<const ExportSource> source, ReportInput input);
    ~ReportDocument();

    int pageCount() const { return m_pageCount; }
    int avaliacao() const;
    // "Aerion - Avaliação" and the evaluation number.
    QString title() const;

    // Sets the printer to A4 portrait without margins of its own and prints every page.
    void print(QPrinter& printer) const;
    // Writes the document as a PDF file; false when it cannot be written.
    bool writePdf(const QString& path) const;
    // Paints page `page` (from 1) in report pixels, the origin at the paper's top left corner.
    void paintPage(QPainter& painter, int page) const;

private:
    class Painter;
    std::shared_ptr<const ExportSource> m_source;
    ReportInput m_input;
    int m_pageCount;
};
