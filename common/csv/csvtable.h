#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <functional>
#include <limits>
#include <utility>

namespace Quillon {

using TCsvRow = QList<QByteArray>;

// Limits on what a read keeps: rows and fields beyond them are read past and dropped, so a hostile
// file costs no more memory than the part of it that can be used.
struct TCsvLimits
{
    qsizetype MaxRows = std::numeric_limits<qsizetype>::max();
    qsizetype MaxFields = std::numeric_limits<qsizetype>::max();
    qsizetype MaxFieldBytes = std::numeric_limits<qsizetype>::max();
    // A file the program wrote itself is read strictly: a quote inside an unquoted field, or a
    // quoted field left open at the end, is an error instead of being taken as it stands.
    bool Strict = false;
};

// One row handed over as it is read: views into the reader's buffer, valid during the call only.
class TCsvFields
{
public:
    TCsvFields(const QByteArray& text, const QList<qsizetype>& ends) : FText(text), FEnds(ends) {}
    qsizetype size() const { return FEnds.size(); }
    QByteArrayView operator[](qsizetype i) const
    {
        const qsizetype begin = i == 0 ? 0 : FEnds[i - 1];
        return QByteArrayView(FText).sliced(begin, FEnds[i] - begin);
    }
    QByteArrayView Field(qsizetype i) const { return i >= 0 && i < size() ? (*this)[i] : QByteArrayView(); }

private:
    const QByteArray& FText;
    const QList<qsizetype>& FEnds;
};

// Reads separated text with libcsv: fields in quotes may hold the separator, quotes ("") and line
// breaks; fields keep their blanks; CR, LF and CR LF end a row alike; an empty line is a row of one
// empty field, so an empty spreadsheet cell keeps its place.
class TCsvReader
{
public:
    explicit TCsvReader(char separator = ',', TCsvLimits limits = {});
    // Hands every row to onRow instead of keeping it: a file read this way costs no memory per row.
    using TRowHandler = std::function<void(const TCsvFields& row)>;
    TCsvReader(char separator, TCsvLimits limits, TRowHandler onRow);
    ~TCsvReader();
    TCsvReader(const TCsvReader&) = delete;
    TCsvReader& operator=(const TCsvReader&) = delete;

    // Feeds the next piece of the text; rows that end in it are appended to Rows().
    void Feed(QByteArrayView bytes);
    // Ends the text: a last row without a line break is appended.
    void Finish();
    const QList<TCsvRow>& Rows() const { return FRows; }
    QList<TCsvRow> TakeRows() { return std::exchange(FRows, {}); }
    // Rows read so far, kept or not.
    qsizetype RowsRead() const { return FRowsRead; }
    // Whether anything was dropped by the limits.
    bool Truncated() const { return FTruncated; }

private:
    static void OnField(void* field, size_t length, void* self);
    static void OnRowEnd(int terminator, void* self);

    struct Parser;
    Parser* FParser;
    TCsvLimits FLimits;
    QList<TCsvRow> FRows;
    TCsvRow FRow;
    TRowHandler FOnRow;
    QByteArray FRowText;    // the row in hand, for FOnRow
    QList<qsizetype> FEnds; // where each of its fields ends in FRowText
    qsizetype FFieldsInRow = 0;
    qsizetype FRowsRead = 0;
    bool FTruncated = false;
    bool FAfterCr = false; // the last row ended at a CR whose LF may follow
};

// The whole text at once.
QList<TCsvRow> ReadCsv(QByteArrayView bytes, char separator = ',', TCsvLimits limits = {});

// One field as RFC 4180 writes it: in quotes, with quotes doubled, when it holds the separator, a
// quote, a line break or leading or trailing blanks; as it is otherwise.
QByteArray CsvField(QByteArrayView field, char separator = ',');
// A row of fields ended by CR LF.
QByteArray CsvLine(const TCsvRow& fields, char separator = ',');

} // namespace Quillon
