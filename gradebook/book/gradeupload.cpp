/*
 * Checks before an upload that no grade cell holds text the name server would take as a break
 * between grades, and words the message when one does. FindUnsendableGrade walks the roster in
 * order and stops at the first offending cell; UnsendableGradeMessage turns that cell's column
 * back into a title.
 */
#include "gradebook/book/gradeupload.h"

#include "common/core/ansi.h"
#include "common/core/wire.h"

using namespace Qt::StringLiterals;

namespace Cortelle {

namespace {

// Cells before this index are not grades; the same number is the offset from a cell column to its
// title index.
constexpr int FirstGradeColumn = 3;

// One walk for ";", "$$$", CR and LF.
bool HoldsSeparator(QByteArrayView text)
{
    // Counts only consecutive '$' bytes, and any other byte resets the count. Example: "a$$b$"
    // never reaches 3, while "x$$$" does.
    int dollars = 0;
    for (const char c : text) {
        if (c == ';' || c == '\r' || c == '\n')
            return true;
        dollars = c == '$' ? dollars + 1 : 0;
        if (dollars == 3)
            return true;
    }
    return false;
}

} // namespace

std::optional<TUnsendableGrade> FindUnsendableGrade(const Quillon::TStudentList& roster)
{
    for (int i = 0; i < roster.Count(); ++i) {
        const Quillon::TStudent* student = roster.Items(i);
        const Quillon::TGradeRow* row = student->FGradeRow;
        if (row == nullptr)
            continue;
        // The ends-in-'$' check applies only to the last cell of a student who has another student
        // after them in the roster.
        const bool followed = i + 1 < roster.Count();
        const int cells = row->CellCount();
        for (int column = FirstGradeColumn; column < cells; ++column) {
            // Both checks look at the text left by TrimmedControls rather than at the raw cell.
            const QByteArrayView sent = Quillon::TrimmedControls(row->CellText(column));
            if (HoldsSeparator(sent))
                return TUnsendableGrade{student, column, TUnsendableGrade::HoldsSeparator};
            if (followed && column == cells - 1 && sent.endsWith('$'))
                return TUnsendableGrade{student, column, TUnsendableGrade::EndsInDollar};
        }
    }
    return std::nullopt;
}

QString UnsendableGradeMessage(const TUnsendableGrade& grade, const QList<QByteArray>& columnTitles)
{
    const int title = grade.Column - FirstGradeColumn;
    // A column without a title is named by its 1-based grid number. Example: Column 5 with two
    // titles gives title index 2, which is out of range, so the message says "column 6".
    const QString column = title >= 0 && title < columnTitles.size()
                               ? Quillon::Ansi::ToDisplay(columnTitles[title])
                               : u"column %1"_s.arg(grade.Column + 1);
    const QString student = Quillon::Ansi::ToDisplay(grade.Student->FullName());
    const QString problem = grade.Why == TUnsendableGrade::HoldsSeparator
                                ? u"holds \";\", \"$$$\" or a line break"_s
                                : u"ends in \"$\""_s;
    return u"The grades were not saved: the grade of %1 under \"%2\" %3, which the name server would "
           "read as a break between grades. Please change it and save again."_s.arg(student, column, problem);
}

} // namespace Cortelle
