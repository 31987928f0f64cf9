// The questions queue's recovery file, read back after a crash (libcsv): whatever the file holds,
// reading it ends in questions or a clear error; every text is one cut line, names are bounded,
// and what was read, written again, reads back the same.
#include "fuzz/fuzzsupport.h"

#include "common/core/error.h"
#include "common/core/readabletext.h"
#include "console/overview/questionqueue.h"
#include "console/overview/questionrecovery.h"

using namespace Quillon;
using namespace Brivane;
using Fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<TQuestion> questions;
    try {
        questions = ReadQuestionsFile(Fuzz::Bytes(data, size));
    } catch (const Error&) {
        return 0;
    }
    for (const TQuestion& question : questions) {
        Require(question.first.size() <= TQuestionQueue::NameBytes &&
                    question.last.size() <= TQuestionQueue::NameBytes,
                "names are kept to NameBytes");
        Require(question.text.size() <= TQuestionQueue::QuestionChars + 1,
                "a question is cut to QuestionChars");
        Require(!question.text.contains(u'\n') && !question.text.contains(u'\r'), "a question is one line");
        Require(question.asked > 0, "a question has its time");
    }
    const std::vector<TQuestion> again = ReadQuestionsFile(QuestionsFileText(questions));
    Require(again.size() == questions.size(), "written again, every question reads back");
    for (std::size_t i = 0; i < again.size(); ++i)
        Require(again[i].first == questions[i].first && again[i].last == questions[i].last &&
                    again[i].asked == questions[i].asked && again[i].answered == questions[i].answered &&
                    again[i].text == questions[i].text,
                "written again, each question reads back the same");
    return 0;
}
