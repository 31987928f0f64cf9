// Every inbound line of the communication server through the console's link: header check,
// sender, code, then the readers each code's handler runs, in the handlers' order, against a
// small class. Conversion errors are the report the teacher sees; anything else is a fault.
#include "fuzz/fuzzsupport.h"

#include "common/core/error.h"
#include "common/core/studentlist.h"
#include "console/chat/chatlines.h"
#include "console/chat/chattext.h"
#include "console/classroom/statuslines.h"
#include "console/link/classlines.h"
#include "console/link/classlink.h"
#include "console/protocol/commserverprotocol.h"
#include "console/push/pushlines.h"

#include <QCoreApplication>

using namespace Quillon;
using namespace Brivane;
using Fuzz::Require;

namespace {

// A class of Ann, Bob and Cy Lee plus a teacher, and a link with one handler per inbound code.
// Each handler runs the same readers as the console's handler for that code and updates statuses,
// so the fuzzer reaches every reader.
struct TClass
{
    TStudentList roster;
    TStudent teacher;
    TClassLink link{1000};

    TClass()
    {
        for (const char* name : {"Ann", "Bob", "Cy"}) {
            TStudent* student = roster.Add();
            student->FFirstName = name;
            student->FLastName = "Lee";
        }
        // Showing a sender sets that student to ssHappy, so a name lookup changes state that the
        // status checks afterwards verify.
        link.SetSenderShown([this](const QByteArray& first, const QByteArray& last) {
            if (TStudent* student = roster.FindByName(first, last))
                student->SetStatus(ssHappy);
        });
        // The chat handler is shared by the chat codes. Whatever the text, the shown message may
        // hold at most ShownMessageLines lines plus one note, and the message must use up the rest
        // of the line.
        const auto chat = [](const CommServer::TSender&, QByteArray& rest) {
            CommServer::ReadChatMark(rest);
            const Quillon::TLinesRead read = CommServer::ReadMessageLines(rest, ChatText::ShownMessageLines);
            const ChatText::TShownMessage shown = ChatText::ShownMessage(read.pieces, read.piecesLeft);
            Require(shown.lines.size() <= ChatText::ShownMessageLines + 1,
                    "at most the shown lines and a note");
            Require(rest.isEmpty(), "the message is the last field");
        };
        // Identify has no payload to read.
        link.Register(CommServer::icIdentify, [](const CommServer::TSender&, QByteArray&) {});
        link.Register(CommServer::icPush,
                      [](const CommServer::TSender&, QByteArray& rest) { CommServer::ReadPush(rest); });
        link.Register(CommServer::icPublicChat, chat);
        link.Register(CommServer::icPrivateChat, chat);
        link.Register(CommServer::icAddressedChat,
                      [chat](const CommServer::TSender& sender, QByteArray& rest) {
                          CommServer::ReadRecipient(rest);
                          CommServer::IsFromTeacher(sender.first);
                          chat(sender, rest);
                      });
        link.Register(CommServer::icStudentStatus,
                      [this](const CommServer::TSender& sender, QByteArray& rest) {
                          // A sender not in the roster is ignored.
                          if (TStudent* student = roster.FindByName(sender.first, sender.last))
                              student->SetStatus(CommServer::ReadStatus(rest));
                      });
        link.Register(CommServer::icTeacherStatus, [this](const CommServer::TSender&, QByteArray& rest) {
            teacher.SetStatus(CommServer::ReadStatus(rest));
        });
        link.Register(CommServer::icClassStatus, [this](const CommServer::TSender&, QByteArray& rest) {
            teacher.SetStatus(CommServer::ReadStatus(rest));
            // NextStatusGroup yields one group per student until the groups run out; names not in
            // the roster are skipped.
            while (const auto group = CommServer::NextStatusGroup(rest)) {
                if (TStudent* student = roster.FindByName(group->first, group->last))
                    student->SetStatus(group->status);
            }
        });
        link.Register(CommServer::icNotice,
                      [](const CommServer::TSender&, QByteArray& rest) { CommServer::ReadNotice(rest); });
        link.Register(CommServer::icVerdict, [](const CommServer::TSender&, QByteArray& rest) {
            // The verdict reader must consume everything after the code.
            CommServer::IsAuthenticationFailure(CommServer::ReadVerdict(rest));
            Require(rest.isEmpty(), "the verdict takes the whole rest");
        });
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // This runs once before any input, so that an application object exists for the Qt classes
    // used.
    Fuzz::StartApplication<QCoreApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A fresh class for each input keeps statuses from one run out of the next.
    TClass room;
    for (const QByteArray& line : Fuzz::InputLines(Fuzz::Bytes(data, size))) {
        try {
            // Only ConvertError is expected; any other exception escapes, and the fuzzer reports
            // it as a failure.
            room.link.HandleLine(line);
        } catch (const ConvertError&) {
        }
        // The checks run after every line, so a bad status is caught at the line that set it.
        for (const auto& student : room.roster)
            Require(student->FStatus <= ssAsleep, "a status stays one of the eight");
        Require(room.teacher.FStatus <= ssAsleep, "the teacher's status stays one of the eight");
    }
    return 0;
}
