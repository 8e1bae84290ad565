/*
 * Turns the treadmill settings into the texts of the "Esteira" window's fields and back, driven by
 * one table that pairs each field with its object name, caption and the settings member it holds.
 * EntriesOf formats every member into text. ReadEntries parses every text, stops at the first
 * field that does not read, and only then runs the check of the whole settings, so settings come
 * back only when every field and that check pass.
 */
#include "setup/treadmillentries.h"

#include "core/format.h"

namespace {

// Each field's caption and its place in the settings, listed once.
struct FieldRow
{
    TreadmillField field;
    const char* objectName; // "cp" and the key of the settings file
    const char* caption;
    double TreadmillSettings::*number; // nullptr: the incline motor's whole number
};

// Indexed by the TreadmillField value in the functions below, so the rows must stay in the enum's
// order and number TreadmillFieldCount; the incline motor's row is the only one without a member
// pointer.
constexpr FieldRow Fields[] = {
    {TreadmillField::DivisoesKmh, "cpDivisoesKmh", "Divisões por km/h", &TreadmillSettings::divisoesKmh},
    {TreadmillField::MultiplicadorInclinacao, "cpMultiplicadorInclinacao",
     "Multiplicador da inclinação (% por unidade)", &TreadmillSettings::multiplicadorInclinacao},
    {TreadmillField::ZeroInclinacao, "cpZeroInclinacao", "Zero da inclinação",
     &TreadmillSettings::zeroInclinacao},
    {TreadmillField::MultiplicadorVelocidade, "cpMultiplicadorVelocidade",
     "Multiplicador da velocidade (km/h por pulso/s)", &TreadmillSettings::multiplicadorVelocidade},
    {TreadmillField::VelocidadeMotorInclinacao, "cpVelocidadeMotorInclinacao",
     "Velocidade do motor de inclinação", nullptr},
    {TreadmillField::PausaInclinacao, "cpPausaInclinacao", "Pausa na inversão da inclinação (s)",
     &TreadmillSettings::pausaInclinacao},
    {TreadmillField::VelocidadeMaxima, "cpVelocidadeMaxima", "Velocidade máxima (km/h)",
     &TreadmillSettings::velocidadeMaxima},
    {TreadmillField::InclinacaoMaxima, "cpInclinacaoMaxima", "Inclinação máxima (%)",
     &TreadmillSettings::inclinacaoMaxima},
    {TreadmillField::VelocidadeRecuperacao, "cpVelocidadeRecuperacao", "Velocidade de recuperação (km/h)",
     &TreadmillSettings::velocidadeRecuperacao},
    {TreadmillField::InclinacaoRecuperacao, "cpInclinacaoRecuperacao", "Inclinação de recuperação (%)",
     &TreadmillSettings::inclinacaoRecuperacao},
};

} // namespace

QString TreadmillFieldCaption(TreadmillField field)
{
    return QString::fromUtf8(Fields[std::size_t(field)].caption);
}

QString TreadmillFieldObjectName(TreadmillField field)
{
    return QString::fromLatin1(Fields[std::size_t(field)].objectName);
}

TreadmillEntries EntriesOf(const TreadmillSettings& settings)
{
    TreadmillEntries entries;
    entries.serial = settings.serial;
    entries.source = settings.fonteInclinacao;
    // Decimal members go through FloatToStr; the incline motor's speed, an int, is written as
    // plain digits by QString::number.
    for (const FieldRow& row : Fields)
        entries.text(row.field) = row.number ? FloatToStr(settings.*row.number)
                                             : QString::number(settings.velocidadeMotorInclinacao);
    return entries;
}

TreadmillEntriesRead ReadEntries(const TreadmillEntries& entries)
{
    TreadmillSettings settings;
    // The serial is trimmed before it is stored; its text is not otherwise checked here.
    settings.serial = entries.serial.trimmed();
    settings.fonteInclinacao = entries.source;
    for (const FieldRow& row : Fields) {
        const QString& text = entries.text(row.field);
        bool read = false;
        if (row.number) {
            const std::optional<double> value = ParseNumber(text);
            // read records whether the text parsed; on a failed parse the member keeps its
            // default, but the function returns before that value is used.
            if ((read = value.has_value()))
                settings.*row.number = *value;
        } else {
            const std::optional<int> value = ParseInteger(text);
            if ((read = value.has_value()))
                settings.velocidadeMotorInclinacao = *value;
        }
        // The first bad field ends the read, so later fields are not parsed; for example "abc" in
        // the zero of the incline gives «Zero da inclinação: "abc" não é um número válido.»
        // together with that field.
        if (!read)
            return {std::nullopt,
                    QStringLiteral("%1: \"%2\" não é um número válido.")
                        .arg(TreadmillFieldCaption(row.field), text),
                    row.field};
    }
    // Range checks on the complete settings run only after every text has parsed; their failure
    // names no single field, so the returned field stays empty.
    const QString problem = TreadmillSettingsProblem(settings);
    if (!problem.isEmpty())
        return {std::nullopt, problem, std::nullopt};
    return {settings, QString(), std::nullopt};
}
