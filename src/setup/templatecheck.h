#pragma once

#include <QString>

// The template check at the start: only when exporting after the test. No template chosen
// (position below 0) refuses; position 0 (the blank workbook) passes; any other needs the data
// sheet.
enum class TemplateVerdict { Pass, NoTemplate, NoDataSheet };
TemplateVerdict CheckTemplate(bool exportAfterTest, int position, const QString& templatePath);

inline const QString NoTemplateText = QStringLiteral("A Planilha Modelo deve ser informada!");
inline const QString NoDataSheetText =
    QStringLiteral("Não foi possível encontrar a planilha Entrada de dados no Modelo selecionado para "
                   "exportação para o Excel! Verifique o Modelo selecionado ou selecione outro Modelo.");
