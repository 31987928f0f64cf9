/*
 * Keeps the grades typed since the last Save as a list of edits that name the student, the column
 * title and which of the equal titles it is, rather than grid positions, and turns that list into
 * and out of compact JSON. EditAt makes an edit from a grid cell, and Record folds it into the
 * draft so that each cell keeps only its latest text. PlaceDraft later maps each edit back onto a
 * grid that may have been built from other titles and another roster, splitting the edits into
 * placed and unmatched ones. UnmatchedEditsMessage reports the unmatched ones, and
 * GradeDraftFileName names the file per teacher and course.
 */
#include "gradebook/book/gradedraft.h"

#include "common/core/ansi.h"
#include "common/core/error.h"
#include "gradebook/book/gradegrid.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace Cortelle {

namespace {

// The only key of the draft's JSON object; FromBytes rejects a document that has no array under
// it.
const QString EditsKey = u"edits"_s;
// The most unmatched edits UnmatchedEditsMessage lists one per line before it sums up the rest.
constexpr int ReportedLines = 20;

// Wire bytes through JSON text unchanged: one character per byte.
QJsonValue BytesValue(const QByteArray& bytes)
{
    // Latin-1 maps each byte 0x00..0xFF to the character with the same code, so ValueBytes can
    // restore the exact bytes whatever encoding they are in.
    return QString::fromLatin1(bytes);
}

// The inverse of BytesValue: none for a non-string, or for any character above 0xFF, which
// BytesValue never writes.
std::optional<QByteArray> ValueBytes(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return std::nullopt;
    return text.toLatin1();
}

// Which of the titles equal to titles[index] it is, counting from 0.
int Occurrence(const QList<QByteArray>& titles, int index)
{
    // Counts only the equal titles before index. Example: titles {A, B, A} give 1 for index 2 and
    // 0 for index 0.
    int occurrence = 0;
    for (int i = 0; i < index; ++i)
        if (titles[i] == titles[index])
            ++occurrence;
    return occurrence;
}

std::optional<int> TitleIndex(const QList<QByteArray>& titles, const QByteArray& title, int occurrence)
{
    // occurrence is counted down only on equal titles, because && skips the decrement otherwise.
    // Example: {A, B, A}, title A, occurrence 1: index 0 brings it to 0 and index 2 matches; with
    // occurrence 2 there is no match.
    for (int i = 0; i < titles.size(); ++i)
        if (titles[i] == title && occurrence-- == 0)
            return i;
    return std::nullopt;
}

std::optional<int> StudentIndex(const Quillon::TStudentList& roster, const QByteArray& id)
{
    // An empty identifier matches no student, so an edit without one always ends up unmatched.
    if (id.isEmpty())
        return std::nullopt;
    for (int i = 0; i < roster.Count(); ++i)
        if (roster.Items(i)->FStudentID == id)
            return i;
    return std::nullopt;
}

} // namespace

void TGradeDraft::Record(const TGradeEdit& edit)
{
    // The same student, title and occurrence mean the same cell: its grade is overwritten in
    // place, and the edit keeps its first position in the list.
    for (TGradeEdit& earlier : FEdits)
        if (earlier.StudentID == edit.StudentID && earlier.Title == edit.Title &&
            earlier.TitleOccurrence == edit.TitleOccurrence) {
            earlier.Grade = edit.Grade;
            return;
        }
    FEdits.append(edit);
}

QByteArray TGradeDraft::ToBytes() const
{
    QJsonArray edits;
    for (const TGradeEdit& edit : FEdits)
        edits.append(QJsonArray{BytesValue(edit.StudentID), BytesValue(edit.Title), edit.TitleOccurrence,
                                BytesValue(edit.Grade)});
    return QJsonDocument(QJsonObject{{EditsKey, edits}}).toJson(QJsonDocument::Compact);
}

TGradeDraft TGradeDraft::FromBytes(const QByteArray& bytes)
{
    // One error for every kind of damage: a partial draft is never returned.
    const Quillon::Error unreadable(u"The unsaved grades of an earlier session could not be read."_s);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject() ||
        !document.object()[EditsKey].isArray())
        throw unreadable;
    TGradeDraft draft;
    for (const QJsonValue& value : document.object()[EditsKey].toArray()) {
        const QJsonArray fields = value.toArray();
        // Also catches an entry that is not an array, since toArray gives an empty array for it.
        if (fields.size() != 4 || !fields[2].isDouble())
            throw unreadable;
        const std::optional<QByteArray> id = ValueBytes(fields[0]);
        const std::optional<QByteArray> title = ValueBytes(fields[1]);
        const std::optional<QByteArray> grade = ValueBytes(fields[3]);
        // toInt(-1) yields -1 for a number that is not whole, so such a number fails the check
        // below together with negative occurrences.
        const int occurrence = fields[2].toInt(-1);
        if (!id || !title || !grade || occurrence < 0)
            throw unreadable;
        // Going through Record folds repeated entries for one cell, and the later entry wins.
        draft.Record({*id, *title, occurrence, *grade});
    }
    return draft;
}

std::optional<TGradeEdit> EditAt(int col, int row, const QByteArray& text,
                                 const QList<QByteArray>& columnTitles, const Quillon::TStudentList& roster)
{
    // Grid columns and rows are offset by the name columns and the header rows. Example: col
    // NameColumns + 1 and row HeaderRows give the second title and the first student.
    const int titleIndex = col - NameColumns;
    const int studentIndex = row - HeaderRows;
    if (titleIndex < 0 || titleIndex >= columnTitles.size() || studentIndex < 0 ||
        studentIndex >= roster.Count())
        return std::nullopt;
    // The occurrence keeps repeated titles apart, so the edit finds its column again even after
    // other columns move.
    return TGradeEdit{roster.Items(studentIndex)->FStudentID, columnTitles[titleIndex],
                      Occurrence(columnTitles, titleIndex), text};
}

TDraftPlacement PlaceDraft(const TGradeDraft& draft, const QList<QByteArray>& columnTitles,
                           const Quillon::TStudentList& roster)
{
    TDraftPlacement placement;
    // Edits keep draft order in both lists; a placed edit's cell reverses the offsets EditAt takes
    // off.
    for (const TGradeEdit& edit : draft.Edits()) {
        const std::optional<int> student = StudentIndex(roster, edit.StudentID);
        const std::optional<int> title = TitleIndex(columnTitles, edit.Title, edit.TitleOccurrence);
        if (student && title)
            placement.Placed.append({NameColumns + *title, HeaderRows + *student, edit});
        else
            placement.Unmatched.append(edit);
    }
    return placement;
}

QString UnmatchedEditsMessage(const QList<TGradeEdit>& unmatched)
{
    QString text =
        u"These unsaved grades no longer match a student or column of the class and were not put back:"_s;
    // Each field is cut to 40 bytes before it is converted, so one line of the report stays short.
    for (qsizetype i = 0; i < unmatched.size() && i < ReportedLines; ++i) {
        const TGradeEdit& edit = unmatched[i];
        text += u"\nStudent "_s + Quillon::Ansi::ToDisplay(edit.StudentID.left(40)) + u", "_s +
                Quillon::Ansi::ToDisplay(edit.Title.left(40)) + u": "_s +
                Quillon::Ansi::ToDisplay(edit.Grade.left(40));
    }
    // Example: 25 unmatched edits give 20 lines followed by "(and 5 more)".
    if (unmatched.size() > ReportedLines)
        text += u"\n(and %1 more)"_s.arg(unmatched.size() - ReportedLines);
    return text;
}

QString GradeDraftFileName(const QByteArray& teacher, const QByteArray& course)
{
    // The name comes from a SHA-256 hash of teacher and course, so any bytes in them give a name
    // made only of hex digits.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(teacher);
    // A zero byte between the two keeps teacher "ab" with course "c" apart from teacher "a" with
    // course "bc".
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(course);
    // 32 hex digits, which are the first 16 bytes of the hash.
    return u"grades-"_s + QString::fromLatin1(hash.result().toHex().left(32)) + u".draft"_s;
}

} // namespace Cortelle
