#include "common/core/studentlist.h"

#include "common/core/wire.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

namespace Quillon {

namespace {

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Only a..z fold: Qt's case-insensitive compare would fold Latin-1 letters as well.
bool SameAsciiFolded(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    }
    return true;
}

// The key of a pair of names in the index: both with a..z folded, the first one's length in front
// so that no two pairs meet in one key.
QByteArray FoldedNames(QByteArrayView first, QByteArrayView last)
{
    // Made in one allocation: every status line and every message looks a student up.
    char length[24];
    const auto digits = std::to_chars(std::begin(length), std::end(length), first.size()).ptr - length;
    QByteArray key(digits + 1 + first.size() + last.size(), Qt::Uninitialized);
    char* out = std::copy_n(length, digits, key.data());
    *out++ = ':';
    out = std::transform(first.begin(), first.end(), out, AsciiUpper);
    std::transform(last.begin(), last.end(), out, AsciiUpper);
    return key;
}

QByteArray GradeCell(const TGradeRow* row, int column)
{
    if (row == nullptr || column >= row->CellCount())
        return QByteArray();
    return TrimControls(row->Cell(column));
}

} // namespace

QByteArray TStudent::FullName() const
{
    return FFirstName + ' ' + FLastName;
}

void TStudent::SetStatus(int status)
{
    if (status >= ssOffline && status <= ssAsleep)
        FStatus = static_cast<std::uint8_t>(status);
}

QByteArray TStudent::GradeRecord() const
{
    QByteArray record;
    AppendGradeRecord(record);
    return record;
}

void TStudent::AppendGradeRecord(QByteArray& out) const
{
    // The grades are gathered first, so the record grows the text once and is copied into it.
    QVarLengthArray<QByteArrayView, 64> grades;
    qsizetype size = FStudentID.size() + FieldSeparator.size();
    const int cells = FGradeRow != nullptr ? FGradeRow->CellCount() : 0;
    for (int column = 3; column < cells; ++column) {
        grades.append(TrimmedControls(FGradeRow->CellText(column)));
        size += grades.back().size() + (column > 3 ? 1 : 0);
    }
    qsizetype at = out.size();
    out.resize(at + size);
    char* to = out.data();
    const auto put = [&to, &at](QByteArrayView text) {
        if (text.isEmpty())
            return; // an empty cell's view may hold no pointer at all, which memcpy must not get
        std::memcpy(to + at, text.data(), static_cast<std::size_t>(text.size()));
        at += text.size();
    };
    put(FStudentID);
    put(FieldSeparator);
    for (qsizetype i = 0; i < grades.size(); ++i) {
        if (i > 0)
            to[at++] = ListSeparator.front();
        put(grades[i]);
    }
}

void TStudent::GradeSummary(const QList<QByteArray>& titles, QList<QByteArray>& lines) const
{
    for (int i = 0; i < titles.size(); ++i) {
        QByteArray grade = GradeCell(FGradeRow, i + 3);
        if (grade.isEmpty())
            grade = QByteArrayLiteral("N/A");
        lines.append(titles[i] + PairSeparator + grade + ListSeparator);
    }
}

TStudent* TStudentList::Add()
{
    FItems.push_back(std::make_unique<TStudent>());
    return FItems.back().get();
}

void TStudentList::Clear()
{
    FItems.clear();
    FIndex.clear();
    FIndexed = 0;
}

TStudent* TStudentList::FindByName(QByteArrayView first, QByteArrayView last) const
{
    for (; FIndexed < FItems.size(); ++FIndexed) {
        const TStudent& student = *FItems[FIndexed];
        QByteArray key = FoldedNames(student.FFirstName, student.FLastName);
        if (!FIndex.contains(key)) // the first student of a name is the one found
            FIndex.insert(std::move(key), FIndexed);
    }
    const auto found = FIndex.constFind(FoldedNames(first, last));
    if (found == FIndex.constEnd())
        return nullptr;
    TStudent* student = FItems[*found].get();
    if (SameAsciiFolded(student->FFirstName, first) && SameAsciiFolded(student->FLastName, last))
        return student;
    // Names changed after they were indexed: look again the slow way, and index anew next time.
    FIndex.clear();
    FIndexed = 0;
    for (const auto& each : FItems) {
        if (SameAsciiFolded(each->FFirstName, first) && SameAsciiFolded(each->FLastName, last))
            return each.get();
    }
    return nullptr;
}

TStudent* TStudentList::FindByFullName(QByteArrayView displayName) const
{
    QByteArray rest = displayName.toByteArray();
    const QByteArray first = NextField(rest, " ");
    const QByteArray last = NextField(rest, " ");
    return FindByName(first, last);
}

QByteArray TStudentList::GradesText() const
{
    QByteArray text;
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        if (i > 0)
            text.append(FieldSeparator);
        FItems[i]->AppendGradeRecord(text);
    }
    return text;
}

} // namespace Quillon
