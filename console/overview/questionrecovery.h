#pragma once

#include "common/core/recoveryfile.h"
#include "console/overview/questionqueue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <vector>

namespace Brivane {

// The console's folder of unsaved work, under the user's state folder (the chat keeps its
// transcript there too).
inline const QString QuestionsRecoveryProgram = QStringLiteral("brivane");
// How far the kept queue may lag behind the one shown.
inline constexpr int QuestionsLagMs = 2000;

// The queue as a file: one record per question (names as received, time asked in milliseconds,
// answered, text).
QByteArray QuestionsFileText(const std::vector<TQuestion>& questions);
// The questions of such a file, every text cut again; a record that does not fit is left out.
// Throws Quillon::Error when the file is not well formed.
std::vector<TQuestion> ReadQuestionsFile(QByteArrayView text);

// Keeps the queue in a recovery file of this run's own, like the chat's transcript: the file goes
// with the object, only a run that was killed or crashed leaves it behind.
class TQuestionRecovery
{
public:
    TQuestionRecovery(const TQuestionQueue& queue, const QString& folder, int lagMs = QuestionsLagMs);
    ~TQuestionRecovery();

    Quillon::TRecoveryFile& File() { return *FFile; }

private:
    std::unique_ptr<Quillon::TRecoveryFile> FFile;
};

// The queues that runs which did not end cleanly left in the folder, each claimed for this run.
std::vector<std::unique_ptr<Quillon::TRecoveryFile>> ClaimLeftoverQuestions(const QString& folder);

} // namespace Brivane
