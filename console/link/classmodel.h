#pragma once

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

class QTextDocument;
Q_DECLARE_OPAQUE_POINTER(const QTextDocument*)

namespace Quillon {
class TStudent;
class TStudentList;
} // namespace Quillon

namespace Brivane {

// The class as the console's features see it happen: who came online, who went offline, whose
// status or push permission changed, what the status bar is to show. Widget-free. Features
// change the roster's students through it and hear of each other's changes from its signals;
// no feature calls into another.
class TClassModel : public QObject
{
    Q_OBJECT

public:
    // The status bar's panels after the fixed "Status:" one, left to right.
    enum TStatusPanel : int {
        spNotice = 1,   // a pushed address that was not opened
        spMessage = 2,  // the last message's sender; the whiteboard's rubber band origin
        spPosition = 3, // the whiteboard's current point
    };

    explicit TClassModel(Quillon::TStudentList& roster, QObject* parent = nullptr);

    Quillon::TStudentList& Roster() const { return FRoster; }

    // The sender of a message is in class: an offline student on the roster becomes present.
    // The roster's student of that name, or null.
    Quillon::TStudent* MarkOnline(const QByteArray& first, const QByteArray& last);
    // A student's own status line (code 4): stored; a student offline afterwards is announced as
    // offline, also when they were offline before.
    void SetStatus(Quillon::TStudent& student, int status);
    // One group of the class status (code 9): stored, and nothing more.
    void SetClassStatus(Quillon::TStudent& student, int status);
    // The teacher granted or revoked the student's push permission.
    void SetPushPermission(const Quillon::TStudent& student, bool granted);

    void ShowStatus(TStatusPanel panel, const QString& text) { Q_EMIT StatusShown(panel, text); }
    // An address for the console's browser to show.
    void ShowAddress(const QString& address) { Q_EMIT AddressShown(address); }

    enum class TChatKind { Public, ToTeacher };
    // A chat message was read (codes 2 and 12): the pieces of its text as they came. The sender
    // is the roster's student MarkOnline found, or null for one not on the roster.
    void ChatRead(const Quillon::TStudent* student, const QByteArray& first, const QByteArray& last,
                  TChatKind kind, const QList<QByteArray>& pieces)
    {
        Q_EMIT ChatArrived(student, first, last, kind, pieces);
    }
    // The teacher sent a private message to the display name the chat chose.
    void PrivateChatSent(const QByteArray& recipient) { Q_EMIT PrivateChatWritten(recipient); }
    // The teacher wants to answer this student in private: the chat makes them its recipient.
    void AnswerPrivately(const QByteArray& first, const QByteArray& last) { Q_EMIT AnswerAsked(first, last); }

    // The chat keeps its transcript in this document from now until the class ends.
    void ShowTranscript(const QTextDocument* transcript) { Q_EMIT TranscriptShown(transcript); }
    // The teacher sent the board as shown; a Clear starts a new board.
    void SendBoard(const QImage& board) { Q_EMIT BoardSent(board); }
    void ClearBoard() { Q_EMIT BoardCleared(); }
    // The teacher sent the minutes of this date, as readable text.
    void SendMinutes(const QDate& date, const QString& text) { Q_EMIT MinutesSent(date, text); }
    // The attendance as the overview exports it; empty when no feature keeps it.
    QByteArray AttendanceCsv()
    {
        QByteArray csv;
        Q_EMIT AttendanceAsked(csv);
        return csv;
    }
    // The console ends or the connection is lost; features close what they keep of the class.
    void EndClass() { Q_EMIT ClassEnded(); }

Q_SIGNALS:
    // Every sender MarkOnline was told of, on the roster or not.
    void SenderPresent(const QByteArray& first, const QByteArray& last);
    void StudentOnline(const Quillon::TStudent& student);
    void StudentOffline(const Quillon::TStudent& student);
    void StatusChanged(const Quillon::TStudent& student);
    void PushPermissionChanged(const Quillon::TStudent& student, bool granted);
    void StatusShown(int panel, const QString& text);
    void AddressShown(const QString& address);
    void ChatArrived(const Quillon::TStudent* student, const QByteArray& first, const QByteArray& last,
                     Brivane::TClassModel::TChatKind kind, const QList<QByteArray>& pieces);
    void PrivateChatWritten(const QByteArray& recipient);
    void AnswerAsked(const QByteArray& first, const QByteArray& last);
    void TranscriptShown(const QTextDocument* transcript);
    void BoardSent(const QImage& board);
    void BoardCleared();
    void MinutesSent(const QDate& date, const QString& text);
    // Connected directly: the handler fills csv.
    void AttendanceAsked(QByteArray& csv);
    void ClassEnded();

private:
    Quillon::TStudentList& FRoster;
};

} // namespace Brivane
