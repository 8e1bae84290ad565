#!/usr/bin/python3
"""The reference for bench_export: openpyxl (Debian's python3-openpyxl) writing the same cells with
the same looks. Reads the cells from a JSON file (not timed), then builds and saves the workbook
(timed) and prints the seconds that took.

    bench_export_openpyxl.py <cells.json> <output.xlsx>

cells.json: {"sheet": name, "rows": [[row, [[column, "n" or "s", value, look], ...]], ...]}
"""

import json
import sys
import time

from openpyxl import Workbook
from openpyxl.styles import Alignment, Font


def main():
    with open(sys.argv[1], encoding="utf-8") as source:
        cells = json.load(source)
    started = time.perf_counter()
    book = Workbook()
    sheet = book.active
    sheet.title = cells["sheet"]
    bold = Font(bold=True)
    centred = Alignment(horizontal="center")
    turned = Alignment(horizontal="center", textRotation=90)
    looks = {
        0: lambda cell: None,
        1: lambda cell: (setattr(cell, "font", bold), setattr(cell, "alignment", turned)),
        2: lambda cell: (setattr(cell, "font", bold), setattr(cell, "alignment", centred)),
        3: lambda cell: setattr(cell, "alignment", centred),
        4: lambda cell: (setattr(cell, "alignment", centred), setattr(cell, "number_format", "#,##0.00")),
        5: lambda cell: setattr(cell, "number_format", "#,##0.00"),
    }
    for row, values in cells["rows"]:
        for column, _kind, value, look in values:
            cell = sheet.cell(row=row, column=column, value=value)
            looks[look](cell)
    book.save(sys.argv[2])
    print(f"{time.perf_counter() - started:.3f}")


if __name__ == "__main__":
    main()
