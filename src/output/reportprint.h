#pragma once

// Putting the printed report of one stored evaluation together: its row and samples, the
// laboratory's settings, the logos, the six graphs, with the progress window on the way.

#include "core/records.h"
#include "output/reportdocument.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>

class TfrmDM;
class ProgressReporter;

// The six report graphs (VE, VE4, VO2 from the load, FC, absolute VO2, energy), each drawn by the
// renderer on a bitmap of `scale` device pixels per report pixel; `onImage` hears 1 to 6.
std::array<QImage, 6> DrawReportGraphs(const TDados& dados, int scale,
                                       const std::function<void(int)>& onImage = {});

// Device pixels per report pixel of the graphs on paper (384 dots to the inch).
inline constexpr int ReportGraphScale = 4;

// The report of evaluation `avaliacao`, or nullptr with the message to show in `error` (the
// evaluation cannot be read, more samples than a record holds, or its protocol is gone:
// "Erro ao gerar Relatório. Protocolo não encontrado!"). The progress window shows "Gerando
// Relatório..." from 0 to 100 and is closed again either way.
std::unique_ptr<ReportDocument> PrepareReport(TfrmDM& dm, int avaliacao, ProgressReporter& progress,
                                              QString& error);
