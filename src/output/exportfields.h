#pragma once

#include "core/records.h"

#include <QString>
#include <span>

class ExportSource;

// The header fields and sample quantities both exports write, in their order.

enum class HeaderKind {
    Text,             // the field's text
    Whole,            // a whole number
    Real,             // a real number
    Shown,            // the text the evaluation list shows (date, observations)
    CalibrationIndex, // the index recorded in the observations (after their last "|")
};

struct HeaderField
{
    const char* label;      // text export label and field list item
    const char* sheetLabel; // spreadsheet label (row 1)
    const char* field;      // evaluation-list field of the spreadsheet
    const char* textField;  // evaluation-list field of the text export
    HeaderKind kind;
};

// The 23 header fields: "Avaliação" to "Observações".
std::span<const HeaderField> HeaderFields();

enum class Ergometer { Both, Cycle, Treadmill };

struct SampleQuantity
{
    const char* title;     // spreadsheet title (row 5) and field list item
    const char* textTitle; // title line of the text export
    const char* unit;      // empty for none; the load's unit follows the ergometer (UnitOf)
    Ergometer ergometer;   // the quantities only one ergometer has
    bool time;             // TempoTotal, written as "mm:ss"
    double (*value)(const TAmostra& amostra);
};

// The 32 sample quantities: "Tempo", "Carga", "Carga" (kgfm), "Inclinação", ..., "% FC Limiar".
std::span<const SampleQuantity> SampleQuantities();

// "(watts)" or "(km/h)" for the load, the quantity's own unit otherwise.
QString UnitOf(const SampleQuantity& quantity, bool cycle);
bool OnErgometer(const SampleQuantity& quantity, bool cycle);
