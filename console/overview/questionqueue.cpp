/*
 * Keeps the private questions to the teacher as a table model. Follow connects the class model:
 * chats of kind ToTeacher go to Ask, and the teacher's private chats go to Answered, which marks
 * the matching sender's questions. Each change to the rows or to an answered mark ends in Recount
 * and Changed; Recount emits OpenCountChanged only when the number of unanswered questions moved.
 * Restore appends questions kept from before. The waiting column is computed from the injected
 * clock each time it is read, and Tick only tells the views to read it again.
 */
#include "console/overview/questionqueue.h"

#include "common/core/readabletext.h"
#include "common/core/studentlist.h"
#include "console/link/classmodel.h"
#include "console/overview/overviewtext.h"

namespace Brivane {

using namespace Qt::StringLiterals;

TQuestionQueue::TQuestionQueue(TOverviewClock clock, QObject* parent)
    : QAbstractTableModel(parent), FClock(std::move(clock))
{
}

QString TQuestionQueue::QuestionText(const QList<QByteArray>& lines)
{
    // Only the start is converted: a message of megabytes costs what a short one does.
    QByteArray start;
    for (const QByteArray& line : lines) {
        // Each line adds at most QuestionChars + 1 bytes, and no line is added once the start is
        // already past QuestionChars. So the start stays at most 402 bytes however long the
        // message is, and OneLine still sees more than it may show.
        if (start.size() > QuestionChars)
            break;
        if (!start.isEmpty())
            start += ' ';
        start += QByteArrayView(line).first(qMin(line.size(), QuestionChars + 1));
    }
    return OneLine(start, QuestionChars);
}

void TQuestionQueue::Follow(const TClassModel& model)
{
    connect(&model, &TClassModel::ChatArrived, this,
            [this](const Quillon::TStudent*, const QByteArray& first, const QByteArray& last,
                   TClassModel::TChatKind kind, const QList<QByteArray>& lines) {
                // Every other chat kind is ignored by the queue.
                if (kind == TClassModel::TChatKind::ToTeacher)
                    Ask(first, last, lines);
            });
    connect(&model, &TClassModel::PrivateChatWritten, this, &TQuestionQueue::Answered);
}

void TQuestionQueue::Ask(const QByteArray& first, const QByteArray& last, const QList<QByteArray>& lines)
{
    // New questions go at the end, which keeps the queue oldest first; the time asked comes from
    // the clock.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    // Names are kept to NameBytes: a name of megabytes per question would add up. The questions of
    // a name cut so are not matched by an answer; "Done" still removes them.
    FQuestions.push_back({first.left(NameBytes), last.left(NameBytes), FClock(), QuestionText(lines), false});
    endInsertRows();
    Recount();
    Q_EMIT Changed();
}

void TQuestionQueue::Restore(const std::vector<TQuestion>& questions)
{
    // An empty list returns before beginInsertRows, whose last row would otherwise come before its
    // first; no signal is emitted.
    if (questions.empty())
        return;
    const int row = rowCount();
    beginInsertRows({}, row, row + static_cast<int>(questions.size()) - 1);
    FQuestions.insert(FQuestions.end(), questions.begin(), questions.end());
    endInsertRows();
    Recount();
    Q_EMIT Changed();
}

void TQuestionQueue::Answered(const QByteArray& recipient)
{
    bool changed = false;
    for (std::size_t i = 0; i < FQuestions.size(); ++i) {
        TQuestion& question = FQuestions[i];
        // The length test is a quick filter: the recipient must be exactly first, one blank, last.
        // For first "Ann" and last "Lee" only a 7-byte recipient such as "ann lee" can match.
        // Every open question of that sender is marked, not only the oldest.
        if (question.answered || recipient.size() != question.first.size() + 1 + question.last.size())
            continue;
        // The display name the chat sends to: first name, one blank, last name; compared as the
        // roster compares names, ASCII letters folded.
        const QByteArrayView named(recipient);
        if (named.first(question.first.size()).compare(question.first, Qt::CaseInsensitive) != 0 ||
            named[question.first.size()] != ' ' ||
            named.sliced(question.first.size() + 1).compare(question.last, Qt::CaseInsensitive) != 0)
            continue;
        question.answered = true;
        changed = true;
        const int row = static_cast<int>(i);
        // Each newly answered row is reported on its own, because matching rows need not be next
        // to each other.
        Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
    }
    if (!changed)
        return;
    // Recount and Changed run once, after all rows are marked, and only when at least one row
    // changed.
    Recount();
    Q_EMIT Changed();
}

void TQuestionQueue::Remove(int row)
{
    // A row outside the queue is ignored, without any signal.
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    FQuestions.erase(FQuestions.begin() + row);
    endRemoveRows();
    Recount();
    Q_EMIT Changed();
}

void TQuestionQueue::Tick()
{
    // Only the waiting column changes with time. An empty queue is skipped because index(-1, …)
    // would be invalid.
    if (!FQuestions.empty())
        Q_EMIT dataChanged(index(0, colWaiting), index(rowCount() - 1, colWaiting));
}

void TQuestionQueue::Recount()
{
    int open = 0;
    for (const TQuestion& question : FQuestions)
        open += question.answered ? 0 : 1;
    // FOpen starts at 0, so a Recount that still finds no open question emits nothing.
    if (open == FOpen)
        return;
    FOpen = open;
    Q_EMIT OpenCountChanged(open);
}

int TQuestionQueue::rowCount(const QModelIndex& parent) const
{
    // A flat table: no item has children.
    return parent.isValid() ? 0 : static_cast<int>(FQuestions.size());
}

int TQuestionQueue::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TQuestionQueue::data(const QModelIndex& index, int role) const
{
    // Only the display role carries data; every other role gets an empty variant.
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    const TQuestion& question = FQuestions[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case colSender: {
        // The names are joined as the wire gave them, and only then cut for display by ShownName.
        QByteArray name = question.first;
        name += ' ';
        name += question.last;
        return ShownName(name);
    }
    case colAsked:
        return ShownTime(question.asked);
    case colWaiting:
        // An answered question no longer counts its wait; an open one shows the clock's now minus
        // the time asked.
        return question.answered ? u"answered"_s : ShownWait(FClock() - question.asked);
    case colQuestion:
        return question.text;
    default:
        return {};
    }
}

QVariant TQuestionQueue::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The header texts follow the order of TColumn.
    static const QString texts[ColumnCount] = {u"From"_s, u"Asked"_s, u"Waiting"_s, u"Question"_s};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return texts[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace Brivane
