"""Prints a saved grade file as JSON rows of [type, value]: a .csv file as Python's csv module
reads it (UTF-8 after an optional byte order mark), a .xlsx file as openpyxl reads its first sheet
("n" for a number, "s" for a text, "" for no cell)."""
import csv
import json
import sys

import openpyxl
from openpyxl.utils.escape import unescape

path = sys.argv[1]
if path.endswith(".xlsx"):
    sheet = openpyxl.load_workbook(path).worksheets[0]
    rows = [
        [[cell.data_type if cell.value is not None else "", unescape(cell.value) if cell.data_type == "s" else cell.value]
         for cell in row]
        for row in sheet.iter_rows()
    ]
else:
    with open(path, newline="", encoding="utf-8-sig") as f:
        rows = [[["s", field] for field in row] for row in csv.reader(f, strict=True)]
print(json.dumps(rows))
