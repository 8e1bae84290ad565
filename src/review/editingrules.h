#pragma once

#include "core/records.h"

#include <QString>

// What editing a stored evaluation's header decides, apart from its window.

inline const QString DivisaoPorZeroText = QStringLiteral("Erro de Divisão por zero! RPM = 0.");
inline const QString ICVEInvalidoText = QStringLiteral("O Índice de Correção da VE deve ser maior que 0!");

// RecalcularCargas: each sample's stage, load, brake load, incline (treadmill) and VO2 from the
// load again from the protocol, after the header (weight, fitness level) or the protocol changed.
// The stage advances by at most one per sample, when the sample's elapsed time passes the stage's
// end; past the protocol's last stage the stages are empty (loads 0), and past the record's 240
// stages nothing more is read. True when a cycle stage of 0 rpm had to give a brake load (which is
// then 0): the caller reports DivisaoPorZeroText once.
bool RecalcularCargas(TDados& dados, const TProtocolo& protocolo);

// The VE correction index as the field shows it: "%10.6f" trimmed, 0 when the text is no number.
QString ICVEText(const QString& typed);
