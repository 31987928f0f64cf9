/*
 * Stores the question queue as CSV records and reads it back. TQuestionRecovery claims a new
 * uniquely named file in the folder and gives it a function that writes the queue's current
 * questions. It also links the queue's Changed signal to the file's Changed. Destroying the object
 * removes the file. ClaimLeftoverQuestions claims the files that other runs left behind, and
 * ReadQuestionsFile reads their text back.
 */
#include "console/overview/questionrecovery.h"

#include "common/core/error.h"
#include "common/csv/csvtable.h"
#include "console/overview/overviewtext.h"

#include <QDir>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace Brivane {

namespace {

const QString QuestionsPrefix = u"questions-"_s;
const QString QuestionsSuffix = u".csv"_s;
// The fields are, in order: first name, last name, time asked, answered flag, text.
constexpr qsizetype QuestionFields = 5;

} // namespace

QByteArray QuestionsFileText(const std::vector<TQuestion>& questions)
{
    QByteArray out;
    for (const TQuestion& question : questions)
        out += Quillon::CsvLine({question.first, question.last, QByteArray::number(question.asked),
                                 question.answered ? "1" : "0", question.text.toUtf8()});
    return out;
}

std::vector<TQuestion> ReadQuestionsFile(QByteArrayView text)
{
    std::vector<TQuestion> questions;
    for (const Quillon::TCsvRow& record : Quillon::ReadCsv(text, ',', {.Strict = true})) {
        // A record with any other number of fields is skipped rather than failing the whole file.
        if (record.size() != QuestionFields)
            continue;
        bool ok = false;
        const qint64 asked = record[2].toLongLong(&ok);
        // The time must parse and must be positive, because 0 stands for never in the time
        // formats.
        if (!ok || asked <= 0)
            continue;
        // The names and the text are cut again, to the same limits that Ask keeps, so a file
        // cannot bring in longer values. Only the exact field "1" counts as answered.
        questions.push_back(
            {record[0].left(TQuestionQueue::NameBytes), record[1].left(TQuestionQueue::NameBytes), asked,
             OneLineText(QString::fromUtf8(record[4]), TQuestionQueue::QuestionChars), record[3] == "1"});
    }
    return questions;
}

TQuestionRecovery::TQuestionRecovery(const TQuestionQueue& queue, const QString& folder, int lagMs)
{
    const QString name =
        QuestionsPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces) + QuestionsSuffix;
    // Claim gives null when the file is in use; the constructor then throws.
    FFile = Quillon::TRecoveryFile::Claim(QDir(folder).filePath(name), lagMs);
    if (!FFile)
        throw Quillon::Error(u"The questions' recovery file \"%1\" is in use."_s.arg(name));
    // The content function holds a reference to the queue, so the queue must outlive this object.
    FFile->SetContent([&queue] { return QuestionsFileText(queue.Questions()); });
    QObject::connect(&queue, &TQuestionQueue::Changed, FFile.get(), &Quillon::TRecoveryFile::Changed);
}

TQuestionRecovery::~TQuestionRecovery()
{
    FFile->Remove();
}

std::vector<std::unique_ptr<Quillon::TRecoveryFile>> ClaimLeftoverQuestions(const QString& folder)
{
    std::vector<std::unique_ptr<Quillon::TRecoveryFile>> leftovers;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QuestionsPrefix + u'*' + QuestionsSuffix}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        if (auto file = Quillon::TRecoveryFile::Claim(dir.filePath(name), QuestionsLagMs))
            leftovers.push_back(std::move(file));
    return leftovers;
}

} // namespace Brivane
