#pragma once

#include <QList>
#include <QString>

// What the workbook writer puts into one worksheet: cells with a handful of looks, asked for row
// by row while the sheet is written, so that a long evaluation is never held as cells.
namespace xlsx {

// How a cell looks; each look is one cell format of the written workbook.
enum class Look : quint8 {
    Plain,          // the workbook's default format
    Heading,        // text turned 90°, bold, centred
    BoldCentred,    // bold, centred
    Centred,        // centred
    CentredDecimal, // centred, number format "#,##0.00"
    Decimal,        // number format "#,##0.00"
};
inline constexpr int LookCount = 6;

struct Cell
{
    enum class Kind : quint8 { Number, Text };

    int column = 1; // 1 is column A
    Look look = Look::Plain;
    Kind kind = Kind::Number;
    double number = 0;
    QString text;

    static Cell numberAt(int column, double value, Look look = Look::Plain)
    {
        return {column, look, Kind::Number, value, {}};
    }
    static Cell textAt(int column, const QString& value, Look look = Look::Plain)
    {
        return {column, look, Kind::Text, 0, value};
    }
};

// The rows 1 to rowCount() and columns 1 to columnCount() of a sheet belong to the content: with
// a template, whatever the template held there is replaced, and everything outside is kept.
// Column widths of the content's columns are fitted to what they hold; heading rows grow to their
// turned texts.
class SheetContent
{
public:
    virtual ~SheetContent() = default;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    // The cells of one row (1 to rowCount()) in column order; empty cells are left out.
    virtual void row(int row, QList<Cell>& cells) = 0;
};

// Where a sheet holds something: rows 1 to lastRow and columns 1 to lastColumn (0 for none).
struct SheetArea
{
    int lastRow = 0;
    int lastColumn = 0;
};

// The largest column (XFD) and row a sheet can have.
inline constexpr int MaxColumns = 16384;
inline constexpr int MaxRows = 1048576;

// "A" for 1, "Z" for 26, "AA" for 27, "AE" for 31.
QString ColumnName(int column);
// The column of a cell reference ("AE12" -> 31); 0 when it starts with no letter, -1 when its
// letters name no column a sheet can have (past XFD).
int ColumnOfReference(QStringView reference);

} // namespace xlsx
