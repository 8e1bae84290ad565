#!/usr/bin/python3
"""Reads a workbook with openpyxl (an independent reader) and prints what the tests check, as JSON:

    xlsxread.py <file.xlsx>

{"sheets": [names], "active": index, "names": {defined name: reference},
 "sheet": {name: {"max_row", "max_column", "print_area": "$A$1:$C$3" (ranges without the sheet, comma
                  between, "" for none), "widths": {column: width}, "heights": {row: height},
                  "cells": {"A1": [value, number format, bold, rotation, horizontal, type]},
                  "charts": [[[x reference, y reference], ...]]}}}

Formulas are given as their text ("=MAX(...)"), as openpyxl keeps them.
"""

import json
import sys

from openpyxl import load_workbook


def series_references(chart):
    references = []
    for series in chart.series:
        x = series.xVal.numRef.f if series.xVal is not None and series.xVal.numRef is not None else None
        y = series.yVal.numRef.f if series.yVal is not None and series.yVal.numRef is not None else None
        if y is None and series.val is not None and series.val.numRef is not None:
            y = series.val.numRef.f
        references.append([x, y])
    return references


def print_area(sheet):
    """The sheet's print ranges, without the sheet's name: openpyxl gives them as a list or as a text
    depending on its version."""
    area = sheet.print_area or []
    ranges = area.split(",") if isinstance(area, str) else area
    return ",".join(part.split("!")[-1] for part in ranges)


def main():
    book = load_workbook(sys.argv[1])
    result = {
        "sheets": book.sheetnames,
        "active": book.index(book.active),
        "names": {name.name: name.attr_text for name in book.defined_names.definedName},
        "sheet": {},
    }
    for sheet in book.worksheets:
        cells = {}
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                value = cell.value
                if not isinstance(value, (int, float, str, bool)):
                    value = str(value)
                cells[cell.coordinate] = [
                    value,
                    cell.number_format,
                    bool(cell.font.b),
                    cell.alignment.textRotation or 0,
                    cell.alignment.horizontal,
                    cell.data_type,
                ]
        result["sheet"][sheet.title] = {
            "max_row": sheet.max_row,
            "max_column": sheet.max_column,
            "print_area": print_area(sheet),
            "widths": {key: dim.width for key, dim in sheet.column_dimensions.items() if dim.customWidth},
            "heights": {str(key): dim.height for key, dim in sheet.row_dimensions.items() if dim.height},
            "cells": cells,
            "charts": [series_references(chart) for chart in sheet._charts],
        }
    json.dump(result, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
