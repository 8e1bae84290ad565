/*
 * Converts between column numbers and the letters of cell references, counting A as 1 and Z as 26
 * with no zero digit.
 */
#include "output/xlsxcontent.h"

namespace xlsx {

QString ColumnName(int column)
{
    QString name;
    // 27 gives (26 % 26) 'A' and n = 26 / 26 = 1, then 'A' again: "AA". A column of 0 or less
    // gives an empty name.
    for (int n = column; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

int ColumnOfReference(QStringView reference)
{
    int column = 0;
    // Only the leading letters count, in either case; the first non-letter ends the column, so a
    // reference starting with a digit or '$' gives 0.
    for (QChar c : reference) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            break;
        // "AE": A gives 1, then 1 * 26 + 5 = 31.
        column = column * 26 + (u - u'A' + 1);
        // Checked after each letter, so a long run of letters stops before it can overflow int;
        // "XFE" is 16385 and gives -1.
        if (column > MaxColumns)
            return -1;
    }
    return column;
}

} // namespace xlsx
