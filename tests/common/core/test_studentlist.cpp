/*
 * Checks TStudent and TStudentList: defaults on Add, name lookups, status bounds, and the grade
 * record, grade text and summary built from a grid row. Grades are read through TGradeRow, here a
 * FakeRow whose cells a test can change between calls, so records reflect the row as it is and not
 * FGrades. Lookups fold only ASCII letters and must follow the list as it grows and after Clear.
 */
#include "common/core/studentlist.h"

#include <QTest>

using namespace Quillon;

namespace {

// A grid row as the grade grid exposes it: the cells as they stand now.
class FakeRow : public TGradeRow
{
public:
    explicit FakeRow(QList<QByteArray> cells) : FCells(std::move(cells)) {}
    int CellCount() const override { return static_cast<int>(FCells.size()); }
    QByteArray Cell(int column) const override { return FCells.at(column); }
    // The view points into FCells, so it stays valid only while the row lives and its cell is
    // unchanged.
    QByteArrayView CellText(int column) const override { return FCells.at(column); }
    QList<QByteArray> FCells;
};

// Returns the added student so tests can compare lookup results by pointer.
TStudent* AddStudent(TStudentList& list, const QByteArray& first, const QByteArray& last,
                     const QByteArray& id = QByteArray())
{
    TStudent* s = list.Add();
    s->FFirstName = first;
    s->FLastName = last;
    s->FStudentID = id;
    return s;
}

} // namespace

class TestStudentList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newStudent_defaults();
    void find_data();
    void find();
    void findByFullName_duplicates_firstWins();
    void findByName_listGrowsAndEmptiesBetweenLookups();
    void fullName_emptyLast_keepsBlank();
    void setStatus_data();
    void setStatus();
    void gradeRecord_data();
    void gradeRecord();
    void gradeRecord_readsLiveRow();
    void gradesText_data();
    void gradesText();
    void gradeSummary();
    void clear_freesAndEmpties();
};

// A new student has empty text, is offline, lacks push permission, and has no grade row, which
// GradeRecord treats as no grades.
void TestStudentList::newStudent_defaults()
{
    TStudentList list;
    const TStudent* s = list.Add();
    QVERIFY(s->FFirstName.isEmpty() && s->FStudentID.isEmpty() && s->FGrades.isEmpty());
    QCOMPARE(s->FStatus, std::uint8_t(ssOffline));
    QCOMPARE(s->FPushPermission, false);
    QCOMPARE(s->FGradeRow, nullptr);
}

void TestStudentList::find_data()
{
    // The roster holds 'Ann' 'Lee', '\xC9lise' 'Roy' (Windows-1252 capital E acute),
    // 'Mary Ann' 'Lee' and 'Bo' with an empty last name.
    QTest::addColumn<bool>("byFullName");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("last");
    QTest::addColumn<int>("expected"); // index, -1 for none

    // FindByFullName splits at single blanks and takes the first two pieces as first and last
    // name. "Ann  Lee" gives "Ann" and an empty name, so nothing matches. "Ann Lee Jr" ignores
    // "Jr", and "Mary Ann Lee" looks for "Mary" "Ann". "Bo" and "Bo " both mean Bo with no last
    // name.
    QTest::newRow("fullName_lowerCase") << true << QByteArray("ann lee") << QByteArray() << 0;
    QTest::newRow("name_upperCase") << false << QByteArray("ANN") << QByteArray("LEE") << 0;
    // Only the ASCII letters are folded: "LISE" matches "lise", but byte E9 never matches C9.
    QTest::newRow("name_nonAsciiNotFolded") << false << QByteArray("\xE9lise") << QByteArray("Roy") << -1;
    QTest::newRow("name_nonAsciiExact") << false << QByteArray("\xC9LISE") << QByteArray("roy") << 1;
    QTest::newRow("fullName_twoBlanks_emptyLast") << true << QByteArray("Ann  Lee") << QByteArray() << -1;
    QTest::newRow("fullName_extraWordIgnored") << true << QByteArray("Ann Lee Jr") << QByteArray() << 0;
    QTest::newRow("fullName_blankInFirstName_notFound")
        << true << QByteArray("Mary Ann Lee") << QByteArray() << -1;
    QTest::newRow("fullName_oneWord_emptyLast") << true << QByteArray("Bo") << QByteArray() << 3;
    QTest::newRow("fullName_trailingBlank") << true << QByteArray("Bo ") << QByteArray() << 3;
    // FindByName does not trim, and a prefix is not a match.
    QTest::newRow("name_blanksCount") << false << QByteArray("Ann ") << QByteArray("Lee") << -1;
    QTest::newRow("name_prefixIsNoMatch") << false << QByteArray("An") << QByteArray("Lee") << -1;
    // '{' differs from '[' by the same 0x20 that separates lower from upper case, so folding that
    // bit for any byte would match the fifth student.
    QTest::newRow("name_punctuationNotFolded") << false << QByteArray("Ann") << QByteArray("Lee{") << -1;
}

void TestStudentList::find()
{
    QFETCH(bool, byFullName);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, last);
    QFETCH(int, expected);

    TStudentList list;
    // The array index is the expected value; the fifth student is added outside it, so it is never
    // an expected match.
    const TStudent* students[] = {
        AddStudent(list, "Ann", "Lee"),
        AddStudent(list, "\xC9lise", "Roy"),
        AddStudent(list, "Mary Ann", "Lee"),
        AddStudent(list, "Bo", ""),
    };
    AddStudent(list, "Ann", "Lee["); // '[' is the byte after 'Z': folding must not reach it
    const TStudent* found = byFullName ? list.FindByFullName(first) : list.FindByName(first, last);
    QCOMPARE(found, expected < 0 ? nullptr : students[expected]);
}

// With two students equal except for case, both lookups return the first. An empty list finds
// nothing, even for empty names.
void TestStudentList::findByFullName_duplicates_firstWins()
{
    TStudentList list;
    const TStudent* first = AddStudent(list, "Ann", "Lee", "s1");
    AddStudent(list, "ann", "lee", "s2");
    QCOMPARE(list.FindByFullName("ANN LEE"), first);
    QCOMPARE(list.FindByName("Ann", "Lee"), first);
    QCOMPARE(TStudentList().FindByName("", ""), nullptr);
}

// Lookups go through an index of the names: students added after a lookup are found, a cleared list
// finds none of its old students, and names split differently are different names.
void TestStudentList::findByName_listGrowsAndEmptiesBetweenLookups()
{
    TStudentList list;
    const TStudent* ab = AddStudent(list, "AB", "C");
    QCOMPARE(list.FindByName("A", "BC"), nullptr);
    QCOMPARE(list.FindByName("ab", "c"), ab);
    const TStudent* a = AddStudent(list, "A", "BC");
    AddStudent(list, "ab", "C"); // a second AB C: the first stays the one found
    QCOMPARE(list.FindByName("A", "BC"), a);
    QCOMPARE(list.FindByName("AB", "C"), ab);
    list.Clear();
    QCOMPARE(list.FindByName("AB", "C"), nullptr);
    const TStudent* again = AddStudent(list, "AB", "C");
    QCOMPARE(list.FindByName("AB", "C"), again);
}

// FullName is the first name, a blank, then the last name, untrimmed, so an empty last name leaves
// the trailing blank.
void TestStudentList::fullName_emptyLast_keepsBlank()
{
    TStudent s;
    s.FFirstName = "Ann";
    QCOMPARE(s.FullName(), QByteArray("Ann "));
    s.FLastName = "Lee";
    QCOMPARE(s.FullName(), QByteArray("Ann Lee"));
}

// Values 0 to 7 are stored. Anything else, including 256, leaves the previous status (ssWinking,
// stored as 3) unchanged.
void TestStudentList::setStatus_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("asleep") << 7 << 7;
    QTest::newRow("eight_ignored") << 8 << 3;
    QTest::newRow("minusOne_ignored") << -1 << 3;
    QTest::newRow("byteWrap_ignored") << 256 << 3;
}

void TestStudentList::setStatus()
{
    QFETCH(int, value);
    QFETCH(int, stored);
    TStudent s;
    s.FStatus = ssWinking;
    s.SetStatus(value);
    QCOMPARE(int(s.FStatus), stored);
}

// The record is the ID, "$$$", then the cells from the fourth column onwards, each trimmed of
// outer whitespace and joined with ';'. So " A ", "" and "B " give "A;;B". A row of three cells or
// fewer gives an empty grade part.
void TestStudentList::gradeRecord_data()
{
    QTest::addColumn<QList<QByteArray>>("cells");
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("trimmed_emptyKeepsPlace")
        << QList<QByteArray>{"Ann", "Lee", "a@x", " A ", "", "B "} << QByteArray("s1$$$A;;B");
    QTest::newRow("noGradeColumns") << QList<QByteArray>{"Ann", "Lee", "a@x"} << QByteArray("s1$$$");
    QTest::newRow("oneGrade") << QList<QByteArray>{"Ann", "Lee", "a@x", "\t9\r"} << QByteArray("s1$$$9");
    QTest::newRow("shortRow") << QList<QByteArray>{"Ann"} << QByteArray("s1$$$");
    QTest::newRow("innerBlanksKept") << QList<QByteArray>{"", "", "", " B + "} << QByteArray("s1$$$B +");
}

void TestStudentList::gradeRecord()
{
    QFETCH(QList<QByteArray>, cells);
    QFETCH(QByteArray, record);
    FakeRow row(cells);
    TStudent s;
    s.FStudentID = "s1";
    s.FGradeRow = &row;
    QCOMPARE(s.GradeRecord(), record);
}

// Changing a cell after linking the row changes the record, and the old FGrades is never used.
void TestStudentList::gradeRecord_readsLiveRow()
{
    FakeRow row({"Ann", "Lee", "a@x", "A"});
    TStudent s;
    s.FStudentID = "s1";
    s.FGrades = "old";
    s.FGradeRow = &row;
    row.FCells[3] = "B";
    QCOMPARE(s.GradeRecord(), QByteArray("s1$$$B"));
    s.FGradeRow = nullptr; // no grid row: the record carries no grades rather than crashing
    QCOMPARE(s.GradeRecord(), QByteArray("s1$$$"));
}

// Records are joined with "$$$", and an empty list gives empty text. The second row's empty last
// cell leaves "C;".
void TestStudentList::gradesText_data()
{
    QTest::addColumn<int>("students");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << 0 << QByteArray();
    QTest::newRow("one") << 1 << QByteArray("s1$$$A;B");
    QTest::newRow("two") << 2 << QByteArray("s1$$$A;B$$$s2$$$C;");
}

void TestStudentList::gradesText()
{
    QFETCH(int, students);
    QFETCH(QByteArray, text);
    FakeRow rows[] = {FakeRow({"a", "b", "c", "A", "B"}), FakeRow({"d", "e", "f", "C", ""})};
    TStudentList list;
    for (int i = 0; i < students; ++i) {
        TStudent* s = AddStudent(list, "x", "y", "s" + QByteArray::number(i + 1));
        s->FGradeRow = &rows[i];
    }
    QCOMPARE(list.GradesText(), text);
}

// Each title pairs with the grade cell at the same position. A blank or missing cell becomes
// "N/A", every entry ends with ';', and the entries are appended after the caller's lines.
void TestStudentList::gradeSummary()
{
    FakeRow row({"Ann", "Lee", "a@x", " A ", "  ", ""});
    TStudent s;
    s.FGradeRow = &row;
    QList<QByteArray> lines{"Dear Ann,"};
    s.GradeSummary({"Quiz 1", "Midterm", "Final", "Extra"}, lines);
    // "Extra" has no cell in the row at all.
    QCOMPARE(lines,
             (QList<QByteArray>{"Dear Ann,", "Quiz 1:A;", "Midterm:N/A;", "Final:N/A;", "Extra:N/A;"}));
}

// After Clear the count is zero, and neither lookups nor GradesText see the old students.
void TestStudentList::clear_freesAndEmpties()
{
    TStudentList list;
    AddStudent(list, "Ann", "Lee");
    AddStudent(list, "Bo", "Ek");
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list.Items(1)->FFirstName, QByteArray("Bo"));
    list.Clear();
    QCOMPARE(list.Count(), 0);
    QCOMPARE(list.FindByName("Ann", "Lee"), nullptr);
    QCOMPARE(list.GradesText(), QByteArray());
}

QTEST_GUILESS_MAIN(TestStudentList)
#include "test_studentlist.moc"
