#!/usr/bin/python3
"""Makes "Resumo LibreOffice.xltx", a template as a LibreOffice user makes one: the sheet
"Entrada de dados" with a few rows of old data, and the sheet "Resumo" with formulas over it and
a chart. LibreOffice saves it, so its formula cells keep the results of the old data.

    /usr/bin/python3 tests/output/data/make_libreoffice_template.py

(openpyxl lays the workbook out; LibreOffice headless calculates it and saves the template.)
"""

import os
import shutil
import subprocess
import tempfile

from openpyxl import Workbook
from openpyxl.chart import LineChart, Reference

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    book = Workbook()
    data = book.active
    data.title = "Entrada de dados"
    for column, title in enumerate(["Tempo", "Carga", "Inclinação"], start=1):
        data.cell(row=5, column=column, value=title)
    data["H5"] = "VE"
    data["M5"] = "FC"
    data["B3"] = "MODELO ANTIGO"
    for k in range(1, 6):
        data.cell(row=7 + k, column=1, value=f"00:{10 * k:02d}")
        data.cell(row=7 + k, column=8, value=50.0 + 10 * k)
        data.cell(row=7 + k, column=13, value=150 + 10 * k)
    summary = book.create_sheet("Resumo")
    rows = [
        ("Amostras", "=COUNT('Entrada de dados'!H8:H17287)"),
        ("VE máxima", "=MAX('Entrada de dados'!H8:H17287)"),
        ("FC máxima", "=MAX('Entrada de dados'!M8:M17287)"),
        ("Avaliado", "='Entrada de dados'!B3"),
        ("Acima de 100", "=MAX('Entrada de dados'!H8:H17287)>100"),
    ]
    for row, (label, formula) in enumerate(rows, start=1):
        summary.cell(row=row, column=1, value=label)
        summary.cell(row=row, column=2, value=formula)
    chart = LineChart()
    chart.title = "VE"
    chart.add_data(Reference(data, min_col=8, min_row=8, max_row=307))
    summary.add_chart(chart, "D2")

    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, "Resumo LibreOffice.xlsx")
        book.save(source)
        subprocess.run(["soffice", f"-env:UserInstallation=file://{scratch}/profile", "--headless",
                        "--convert-to", "xltx:Calc MS Excel 2007 XML Template", "--outdir", scratch, source],
                       check=True)
        shutil.copy(os.path.join(scratch, "Resumo LibreOffice.xltx"), HERE)


if __name__ == "__main__":
    main()
