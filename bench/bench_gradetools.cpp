// The grade book's tools. Statistics after one edit of a 10 000 x 50 book, as the panel under the
// grid counts them (only the edited column again), against a plain loop that reads the numbers of
// that column. Import of a 10 000-line CSV file, read and previewed against the book, against
// libcsv's own parse of the same file with one hash lookup of the student per line.
#include "bench/benchtable.h"
#include "common/core/studentlist.h"
#include "gradebook/grid/stringgridmodel.h"
#include "gradebook/import/importfile.h"
#include "gradebook/import/importmapping.h"
#include "gradebook/stats/gradestats.h"

#include <csv.h>

#include <QHash>

#include <charconv>

namespace {

constexpr int GradeColumns = 47; // with the three name columns: 50 columns
constexpr int FirstGradeCol = 3;
constexpr int FirstGradeRow = 2;

QByteArray Grade(std::int64_t student, int col)
{
    // Values fall in 0..99, and every fifth column (col % 5 == 0) is written as a comma decimal.
    // Student 1, column 0 gives 7, written "0,7"; student 3, column 5 gives 21 + 65 = 86, written
    // "8,6".
    const std::int64_t value = (student * 7 + col * 13) % 100;
    return col % 5 == 0 ? QByteArray::number(value / 10) + ',' + QByteArray::number(value % 10)
                        : QByteArray::number(value);
}

struct Book
{
    Quillon::TStudentList Roster;
    Cortelle::TStringGridModel Cells;

    explicit Book(std::int64_t students)
    {
        // Two rows and three columns come before the grades, so 10 000 students give 10 002 rows
        // and 50 columns.
        Cells.SetRowCount(int(students) + FirstGradeRow);
        Cells.SetColCount(GradeColumns + FirstGradeCol);
        for (std::int64_t i = 0; i < students; ++i) {
            Quillon::TStudent* student = Roster.Add();
            student->FStudentID = "S" + QByteArray::number(i);
            student->FFirstName = "First" + QByteArray::number(i);
            student->FLastName = "Last" + QByteArray::number(i);
            // SetCells takes the column first, then the row.
            for (int col = 0; col < GradeColumns; ++col)
                Cells.SetCells(FirstGradeCol + col, FirstGradeRow + int(i), Grade(i, col));
        }
    }
};

void StatsAfterEdit(benchmark::State& state)
{
    Book book(state.range(0));
    Cortelle::TGradeStatsCache cache;
    // Filled once before timing, so each iteration pays only for what Changed marks, here the one
    // edited column.
    cache.Update(book.Cells, FirstGradeCol, FirstGradeRow);
    // Grade column 11 is not a multiple of 5, so every cell in it is a whole number, which
    // from_chars in the floor reads in full.
    const int col = FirstGradeCol + 11;
    int edit = 0;
    for (auto _ : state) {
        // Row FirstGradeRow + 17 is student 17, so the book needs at least 18 students. The
        // written value cycles 1..99 and then 0.
        book.Cells.SetCells(col, FirstGradeRow + 17, QByteArray::number(++edit % 100));
        cache.Changed(col, col);
        benchmark::DoNotOptimize(cache.Update(book.Cells, FirstGradeCol, FirstGradeRow).data());
    }
}

void PlainColumnLoop(benchmark::State& state)
{
    Book book(state.range(0));
    const int col = FirstGradeCol + 11;
    int edit = 0;
    for (auto _ : state) {
        book.Cells.SetCells(col, FirstGradeRow + 17, QByteArray::number(++edit % 100));
        double sum = 0;
        double lowest = 0;
        double highest = 0;
        std::int64_t count = 0;
        // Cells that from_chars cannot read are skipped. Lowest and highest take the first value
        // read (count == 0) before min and max are applied.
        for (int row = FirstGradeRow; row < book.Cells.RowCount(); ++row) {
            const QByteArrayView text = book.Cells.CellText(col, row);
            double value = 0;
            if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc()) {
                sum += value;
                lowest = count == 0 ? value : std::min(lowest, value);
                highest = count == 0 ? value : std::max(highest, value);
                ++count;
            }
        }
        benchmark::DoNotOptimize(sum + lowest + highest + double(count));
    }
}

// The file a teacher's spreadsheet gives: a heading line, then per student the identifier and a
// grade per column, every third one changed.
QByteArray ImportText(std::int64_t students)
{
    QByteArray text = "Student ID";
    for (int col = 0; col < GradeColumns; ++col)
        text += ",Quiz " + QByteArray::number(col + 1);
    text += "\r\n";
    for (std::int64_t i = 0; i < students; ++i) {
        text += "S" + QByteArray::number(i);
        for (int col = 0; col < GradeColumns; ++col) {
            // In every third grade column (col % 3 == 0) the file holds (i + col) % 100 in place
            // of the book's grade, so the preview has changes to find. For student 0, column 3,
            // the file has 3 where the book has 39.
            const QByteArray grade = col % 3 == 0 ? QByteArray::number((i + col) % 100) : Grade(i, col);
            // A grade holding a comma is put in double quotes so the CSV reader keeps it as one
            // field: "0,7" is written as "\"0,7\"".
            text += grade.contains(',') ? ",\"" + grade + '"' : ',' + grade;
        }
        text += "\r\n";
    }
    return text;
}

Cortelle::TImportMapping ImportMapping()
{
    Cortelle::TImportMapping mapping{true, 0, -1, -1, {}};
    // Grade column col is read from file column col + 1, since column 0 holds the student
    // identifier.
    for (int col = 0; col < GradeColumns; ++col)
        mapping.GradeSource.append(col + 1);
    return mapping;
}

void Import(benchmark::State& state)
{
    Book book(state.range(0));
    const QByteArray text = ImportText(state.range(0));
    const Cortelle::TImportMapping mapping = ImportMapping();
    // Never set, so ReadImportBytes always reads the whole text.
    const std::atomic<bool> cancel{false};
    for (auto _ : state) {
        const Cortelle::TImportFile file = Cortelle::ReadImportBytes(text, cancel);
        const Cortelle::TImportPreview preview =
            Cortelle::PreviewImport(file, mapping, book.Cells, book.Roster, FirstGradeCol, FirstGradeRow);
        benchmark::DoNotOptimize(preview.Changes.size());
    }
}

struct PlainParse
{
    QList<QByteArray> Row;
    QHash<QByteArray, int>* Students = nullptr;
    std::int64_t Found = 0;
};

void PlainLibcsvParse(benchmark::State& state)
{
    Book book(state.range(0));
    const QByteArray text = ImportText(state.range(0));
    for (auto _ : state) {
        // The identifier-to-index hash is rebuilt inside the timed loop, so the floor pays for it
        // on every iteration.
        QHash<QByteArray, int> students;
        for (int i = 0; i < book.Roster.Count(); ++i)
            students.insert(book.Roster.Items(i)->FStudentID, i);
        PlainParse parse{{}, &students, 0};
        csv_parser parser;
        csv_init(&parser, 0);
        // Capture-free lambdas convert to the plain function pointers libcsv takes, and the
        // PlainParse goes through the void* argument. Each field is copied into Row; at each row
        // end, the first field is looked up as a student identifier and Row is cleared. The
        // heading row's "Student ID" is not a key, so Found counts the data rows whose identifier
        // is in the roster.
        const auto field = [](void* data, size_t length, void* self) {
            static_cast<PlainParse*>(self)->Row.append(
                QByteArray(static_cast<const char*>(data), qsizetype(length)));
        };
        const auto rowEnd = [](int, void* self) {
            auto& p = *static_cast<PlainParse*>(self);
            if (!p.Row.isEmpty() && p.Students->contains(p.Row.first()))
                ++p.Found;
            p.Row.clear();
        };
        csv_parse(&parser, text.constData(), std::size_t(text.size()), field, rowEnd, &parse);
        // csv_fini hands over a last row that has no line end; csv_free then releases the parser's
        // buffer.
        csv_fini(&parser, field, rowEnd, &parse);
        csv_free(&parser);
        benchmark::DoNotOptimize(parse.Found);
    }
}

const bool Registered = [] {
    using QuillonBench::RegisterRow;
    RegisterRow("grade statistics after one edit (x 50 columns)", 1.5, {10000}, StatsAfterEdit,
                PlainColumnLoop, {benchmark::kMicrosecond});
    // No timing is given here, unlike the statistics row, so this row uses RegisterRow's default
    // unit.
    RegisterRow("grade import preview (x 48 columns)", 1.5, {10000}, Import, PlainLibcsvParse);
    return true;
}();

} // namespace
