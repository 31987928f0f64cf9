// A CSV file for the grade import: read as the import reads it (libcsv, encoding guess, limits),
// the mapping guessed from its first line and previewed onto a small grade book.
#include "fuzz/fuzzsupport.h"

#include "common/core/studentlist.h"
#include "gradebook/grid/stringgridmodel.h"
#include "gradebook/import/importfile.h"
#include "gradebook/import/importmapping.h"

#include <QCoreApplication>

using namespace Quillon;
using namespace Cortelle;
using Fuzz::Require;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::StartApplication<QCoreApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Small limits let short inputs reach every limit; fields are checked against three times the
    // field limit, so 192 bytes.
    const TImportLimits limits{.MaxFileBytes = 1 << 20, .MaxRows = 64, .MaxColumns = 16, .MaxFieldBytes = 64};
    // The flag is never set, so the read always runs to the end.
    const std::atomic<bool> cancel{false};
    const TImportFile file = ReadImportBytes(Fuzz::Bytes(data, size), cancel, limits);
    Require(file.Lines <= limits.MaxRows && file.Columns <= limits.MaxColumns, "no more than the limits");
    for (const TCsvRow& row : file.Rows()) {
        Require(row.size() <= limits.MaxColumns, "no more columns than the limit");
        for (const QByteArray& field : row)
            Require(field.size() <= limits.MaxFieldBytes * 3, "no field much longer than the limit");
    }

    Quillon::TStudentList roster;
    // Two students, s1 and s2, named "Jo s1" and "Jo s2".
    for (const char* id : {"s1", "s2"}) {
        Quillon::TStudent* student = roster.Add();
        student->FStudentID = id;
        student->FFirstName = "Jo";
        student->FLastName = id;
    }
    // On this 4×5 grid, the check below accepts changes only in columns 3–4 and rows 2–3.
    TStringGridModel cells;
    cells.SetRowCount(4);
    cells.SetColCount(5);
    const QList<QByteArray> titles{"Q1", "Q2"};
    // The first pass uses the mapping guessed from the file's first line against the titles Q1 and
    // Q2.
    TImportMapping mapping = GuessMapping(file.FirstLine, titles);
    for (const bool byName : {false, true}) {
        if (byName)
            mapping = {false, -1, 0, 1, {2, 3}};
        const TImportPreview preview = PreviewImport(file, mapping, cells, roster, 3, 2);
        // Every change must fall on a grade cell and actually change its value.
        for (const TCellChange& change : preview.Changes)
            Require(change.Col >= 3 && change.Col < 5 && change.Row >= 2 && change.Row < 4 &&
                        change.Before != change.After,
                    "changes fall on grade cells and change them");
    }
    return 0;
}
