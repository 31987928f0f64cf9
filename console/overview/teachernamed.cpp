/*
 * Decides whether any line of a message contains the teacher's trimmed first or last name as a
 * whole word, compared with ASCII letters folded. A word edge is any byte other than an ASCII
 * letter, a digit or a byte of 0x80 and above.
 */
#include "console/overview/teachernamed.h"

namespace Brivane {

namespace {

bool IsWordByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up count as part of a word, so a name is not matched inside a longer UTF-8
    // word.
    return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           byte >= 0x80;
}

bool HasWord(QByteArrayView line, QByteArrayView word)
{
    // An empty name never matches, including one made only of blanks before trimming.
    if (word.isEmpty())
        return false;
    // When the word is longer than the line, last is negative and the loop does not run. For "hi
    // Ann!" and "Ann", the match at 3 has a blank before it and "!" after it, so it counts; in
    // "Annie" it does not, because "i" follows.
    const qsizetype last = line.size() - word.size();
    for (qsizetype at = 0; at <= last; ++at) {
        if (line.sliced(at, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            continue;
        const bool startsWord = at == 0 || !IsWordByte(line[at - 1]);
        const bool endsWord = at == last || !IsWordByte(line[at + word.size()]);
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

} // namespace

bool NamesTeacher(const QList<QByteArray>& lines, QByteArrayView first, QByteArrayView last)
{
    const QByteArrayView firstName = first.trimmed();
    const QByteArrayView lastName = last.trimmed();
    for (const QByteArray& line : lines)
        if (HasWord(line, firstName) || HasWord(line, lastName))
            return true;
    return false;
}

} // namespace Brivane
