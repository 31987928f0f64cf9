#pragma once

#include "console/overview/attendancemodel.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

namespace Brivane {

class TClassModel;

// One private message to the teacher, waiting for an answer.
struct TQuestion
{
    QByteArray first; // the sender's names as the wire gave them
    QByteArray last;
    qint64 asked = 0; // milliseconds since the epoch
    QString text;     // cut to QuestionChars, on one line
    bool answered = false;
};

// The questions students asked the teacher in private, oldest first. One the teacher answered in
// private stays, marked answered, until "Done" removes it. Widget-free.
class TQuestionQueue : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum TColumn : int { colSender, colAsked, colWaiting, colQuestion, ColumnCount };
    // Characters of a question shown.
    static constexpr qsizetype QuestionChars = 200;
    // Bytes of each of the sender's names kept.
    static constexpr qsizetype NameBytes = 4096;

    explicit TQuestionQueue(TOverviewClock clock = SystemClock(), QObject* parent = nullptr);

    // Keeps up with the class model: private messages to the teacher are asked, the teacher's own
    // private messages answer.
    void Follow(const TClassModel& model);
    // A private message to the teacher: its lines as they were shown.
    void Ask(const QByteArray& first, const QByteArray& last, const QList<QByteArray>& lines);
    // Questions kept from before, in their order, after those already here.
    void Restore(const std::vector<TQuestion>& questions);
    // The teacher wrote in private to this display name: the sender's open questions are answered.
    void Answered(const QByteArray& recipient);
    // "Done": the question leaves the queue.
    void Remove(int row);
    // The seconds moved on: the waiting column is told once.
    void Tick();

    const std::vector<TQuestion>& Questions() const { return FQuestions; }
    int OpenCount() const { return FOpen; }
    // The question's text from its lines: one line, at most QuestionChars characters.
    static QString QuestionText(const QList<QByteArray>& lines);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // The count of open questions changed.
    void OpenCountChanged(int open);
    // Something a crash must not lose changed.
    void Changed();

private:
    void Recount();

    TOverviewClock FClock;
    std::vector<TQuestion> FQuestions;
    int FOpen = 0;
};

} // namespace Brivane
