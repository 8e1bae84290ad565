#pragma once

// Poppler's command-line tools as the independent reader of written PDF files.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>

inline QString RunPoppler(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The page count pdfinfo reads; 0 when it cannot read the file.
inline int PdfPages(const QString& path)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(RunPoppler(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The text of page `page` (from 1) with its layout kept, so a row of the page is one line.
inline QString PdfPageText(const QString& path, int page)
{
    const QString number = QString::number(page);
    return RunPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), number,
                                                    QStringLiteral("-l"), number, path, QStringLiteral("-")});
}

// The line of the page text that holds `label`.
inline QString LineWith(const QString& pageText, const QString& label)
{
    for (const QString& line : pageText.split(u'\n'))
        if (line.contains(label))
            return line.simplified();
    return {};
}

// The top of the first word `word` on page `page`, in points from the top of the page.
inline std::optional<double> PdfWordTop(const QString& path, int page, const QString& word)
{
    const QString number = QString::number(page);
    const QString html =
        RunPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), number,
                                                 QStringLiteral("-l"), number, path, QStringLiteral("-")});
    const QRegularExpression pattern(QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\"[^>]*>") +
                                     QRegularExpression::escape(word) + QStringLiteral("</word>"));
    const QRegularExpressionMatch match = pattern.match(html);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}
