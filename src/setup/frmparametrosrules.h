#pragma once

#include <QString>
#include <QStringList>

// Rules of the parameters dialog, without any window.

// The sampling periods offered, as "TempoAmostragem" stores them.
QStringList SamplingPeriodTexts();
// The row of the stored period among them; -1 when it is none of them, which leaves the list
// without a choice (and confirming then writes an empty value).
int SamplingPeriodRow(const QString& stored);

// The countdown before a test, in seconds.
inline constexpr int MaxCountdownSeconds = 300;

// The fixed heart-rate mark every 30 seconds is a choice of automatic acquisition only.
inline bool ThirtySecondMarkEnabled(bool automaticAcquisition)
{
    return automaticAcquisition;
}

// The refusal of an index that is not a number above 0.
inline const QString IndexRefusedText = QStringLiteral("Índice de Correção inválido. Deve ser maoir que 0!");
