#!/usr/bin/python3
"""Makes the spreadsheet templates the station ships (installed beside the program as Modelos/).

Run with Debian's interpreter, which has python3-openpyxl:

    /usr/bin/python3 resources/templates/make_templates.py [output folder]

Each template has the sheet "Entrada de dados", which the station fills with one evaluation
(header in rows 1 to 6, one row per sample from row 8, columns A to AE; the template holds the
sample columns' titles and units of its ergometer in rows 5 and 6), and the sheet "Gráfico"
with a chart of VE and FC over the test's time and a summary. The helper column AG of the data
sheet turns the sample times ("mm:ss" texts) into minutes for the chart; the summary formulas
work on the data through defined names. The generated files are kept in the repository, so a
build needs no Python.
"""

import datetime
import os
import re
import sys
import zipfile

from openpyxl import Workbook
from openpyxl.chart import Reference, ScatterChart, Series
from openpyxl.styles import Alignment, Font
from openpyxl.workbook.defined_name import DefinedName

FIRST = 8  # first sample row
LAST = FIRST + 17280 - 1  # a full evaluation
TIME = "AG"  # helper column: minutes of each sample
FIXED_TIME = datetime.datetime(2024, 1, 1)

# The sample columns' titles and units (rows 5 and 6) as the station writes them: the columns
# before VE differ between the ergometers, and the station tells a treadmill's template from a
# cycle ergometer's by the title in C5 ("Inclinação" or "Carga").
COMMON = [
    ("VE", "(l/min)"), ("Dif. VE", "(l/min)"), ("VE Média Minuto", ""), ("VE4", ""), ("Dif. VE4", ""),
    ("FC", "(bpm)"), ("Dif. FC", "(bpm)"), ("% FC Máxima do Teste", "(%)"),
    ("VO2 Relativo pela Carga", "(ml.kg.min-1)"), ("% VO2 pela FC", "(%)"),
    ("VO2 Relativo pela % FC", "(ml.kg.min-1)"), ("VO2 Absoluto", "(l.min-1)"), ("Gasto Energético", "(kcal)"),
    ("VO2 da Massa Magra", "(ml.kgmm.min-1)"), ("VE/VO2", ""), ("VE4/VO2", ""), ("R", ""), ("MET", ""),
    ("% Glicogênio", "(%)"), ("% Gordura", "(%)"), ("% FC Reserva Teste", "(%)"), ("% FC Máxima Idade", "(%)"),
    ("% FC Reserva Idade", "(%)"), ("% FC Limiar", "(%)"),
]
TREADMILL = [
    ("Tempo", "(min)"), ("Carga", "(km/h)"), ("Inclinação", "(%)"), ("Dist. Percorrida na Amostra", "(m)"),
    ("Dist. Percorrida na Esteira", "(m)"), ("Velocidade", "(m/s)"), ("Tempo no Km", "(min)"),
] + COMMON
CYCLE = [("Tempo", "(min)"), ("Carga", "(watts)"), ("Carga", "(kgfm)")] + COMMON

# Sample columns of each ergometer's sheet layout (the columns before VE differ).
LAYOUTS = {
    "Aerion Esteira": {"VE": "H", "FC": "M", "VO2": "P", "titles": TREADMILL},
    "Aerion Ciclo": {"VE": "D", "FC": "I", "VO2": "L", "titles": CYCLE},
}


def column_range(column):
    return f"'Entrada de dados'!${column}${FIRST}:${column}${LAST}"


def data_sheet(book, layout):
    sheet = book.active
    sheet.title = "Entrada de dados"
    bold = Font(bold=True)
    for column, (title, unit) in enumerate(layout["titles"], start=1):
        sheet.cell(row=5, column=column, value=title).font = bold
        sheet.cell(row=5, column=column).alignment = Alignment(horizontal="center", textRotation=90)
        if unit:
            sheet.cell(row=6, column=column, value=unit).font = bold
            sheet.cell(row=6, column=column).alignment = Alignment(horizontal="center")
    sheet[f"{TIME}5"] = "Tempo"
    sheet[f"{TIME}6"] = "(min)"
    for cell in (sheet[f"{TIME}5"], sheet[f"{TIME}6"]):
        cell.font = bold
        cell.alignment = Alignment(horizontal="center")
    sheet.column_dimensions[TIME].width = 10
    for row in range(FIRST, LAST + 1):
        time = f"$A{row}"
        cell = sheet.cell(row=row, column=33)
        cell.value = (
            f'=IF({time}="",NA(),VALUE(LEFT({time},FIND(":",{time})-1))'
            f'+VALUE(MID({time},FIND(":",{time})+1,2))/60)'
        )
        cell.number_format = "0.00"
    for name, column in (("Tempo", TIME), ("VE", layout["VE"]), ("FC", layout["FC"]), ("VO2", layout["VO2"])):
        book.defined_names.append(DefinedName(f"Dados{name}", attr_text=column_range(column)))
    return sheet


def chart_sheet(book, data, layout):
    sheet = book.create_sheet("Gráfico")
    title = Font(bold=True, size=14)
    sheet["A1"] = '="Avaliação "&\'Entrada de dados\'!A3&" - "&\'Entrada de dados\'!B3'
    sheet["A1"].font = title
    summary = [
        ("Data", "='Entrada de dados'!L3", None),
        ("Amostras", "=COUNT(DadosVE)", "0"),
        ("VE máxima (l/min)", "=MAX(DadosVE)", "0.00"),
        ("FC máxima (bpm)", "=MAX(DadosFC)", "0"),
        ("VO2 máximo (ml.kg.min-1)", "='Entrada de dados'!U3", "0.00"),
    ]
    for row, (label, formula, number_format) in enumerate(summary, start=2):
        sheet.cell(row=row, column=1, value=label).font = Font(bold=True)
        cell = sheet.cell(row=row, column=3, value=formula)
        if number_format:
            cell.number_format = number_format
    sheet.column_dimensions["A"].width = 26

    minutes = Reference(data, min_col=33, min_row=FIRST, max_row=LAST)
    chart = ScatterChart()
    chart.title = "VE e FC"
    chart.style = 13
    chart.x_axis.title = "Tempo (min)"
    chart.y_axis.title = "VE (l/min) / FC (bpm)"
    chart.x_axis.axPos = "b"
    chart.x_axis.delete = False
    chart.y_axis.delete = False
    for column, title, colour in ((layout["VE"], "VE (l/min)", "1F4E9A"), (layout["FC"], "FC (bpm)", "C00000")):
        values = Reference(data, min_col=ord(column) - ord("A") + 1, min_row=FIRST, max_row=LAST)
        line = Series(values, minutes, title=title)
        line.marker.symbol = "none"
        line.smooth = False
        line.graphicalProperties.line.solidFill = colour
        chart.series.append(line)
    chart.width = 24
    chart.height = 12
    sheet.add_chart(chart, "A8")
    sheet.page_setup.orientation = "landscape"
    return sheet


def shared_time_formulas(xml):
    """The helper column's formulas as one shared formula, as a spreadsheet application writes a
    filled-down column: the template stays small."""
    master = re.compile(r'<c r="AG8" s="(\d+)"><f>(.*?)</f><v></v></c>')
    xml = master.sub(lambda m: f'<c r="AG8" s="{m[1]}"><f t="shared" ref="AG{FIRST}:AG{LAST}" si="0">{m[2]}</f></c>', xml)
    child = re.compile(r'<c r="AG(\d+)" s="(\d+)"><f>[^<]*</f><v></v></c>')
    return child.sub(lambda m: f'<c r="AG{m[1]}" s="{m[2]}"><f t="shared" si="0"/></c>', xml)


def repack(path):
    """Fixed entry times and the shared formulas, so that making the templates again gives the
    same files."""
    with zipfile.ZipFile(path) as source:
        entries = [(info.filename, source.read(info.filename)) for info in source.infolist()]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as target:
        for name, content in entries:
            if name == "xl/worksheets/sheet1.xml":
                content = shared_time_formulas(content.decode("utf-8")).encode("utf-8")
            target.writestr(zipfile.ZipInfo(name, date_time=FIXED_TIME.timetuple()[:6]), content,
                            compress_type=zipfile.ZIP_DEFLATED)


def make(name, layout, folder):
    book = Workbook()
    book.properties.creator = "Aerion"
    book.properties.created = FIXED_TIME
    book.properties.modified = FIXED_TIME
    data = data_sheet(book, layout)
    chart_sheet(book, data, layout)
    # The workbook opens on the chart.
    book.active = 1
    data.sheet_view.tabSelected = False
    book.template = True
    path = os.path.join(folder, name + ".xltx")
    book.save(path)
    repack(path)
    return path


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, layout in LAYOUTS.items():
        print(make(name, layout, folder))


if __name__ == "__main__":
    main()
