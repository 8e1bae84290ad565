#pragma once

#include "core/treadmill.h"

#include <QString>
#include <array>
#include <optional>

// The "Esteira" window's fields as typed, and how they become the treadmill's settings: every
// number read strictly (decimal comma; anything else is not a number) and checked against its
// range before anything is stored.
enum class TreadmillField {
    DivisoesKmh,
    MultiplicadorInclinacao,
    ZeroInclinacao,
    MultiplicadorVelocidade,
    VelocidadeMotorInclinacao,
    PausaInclinacao,
    VelocidadeMaxima,
    InclinacaoMaxima,
    VelocidadeRecuperacao,
    InclinacaoRecuperacao,
};
inline constexpr int TreadmillFieldCount = 10;

struct TreadmillEntries
{
    QString serial;
    InclineSource source = InclineSource::S2;
    std::array<QString, TreadmillFieldCount> texts;

    QString& text(TreadmillField field) { return texts[std::size_t(field)]; }
    const QString& text(TreadmillField field) const { return texts[std::size_t(field)]; }
};

// The caption of a field in the window, and its object name.
QString TreadmillFieldCaption(TreadmillField field);
QString TreadmillFieldObjectName(TreadmillField field);

// The fields' texts of stored settings.
TreadmillEntries EntriesOf(const TreadmillSettings& settings);

struct TreadmillEntriesRead
{
    std::optional<TreadmillSettings> settings; // nullopt when a field is wrong
    QString message;                           // what is wrong
    std::optional<TreadmillField> field;       // the field to correct, when one is
};

TreadmillEntriesRead ReadEntries(const TreadmillEntries& entries);
