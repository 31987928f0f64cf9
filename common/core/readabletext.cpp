/*
 * Cuts and wraps outside text so the widgets showing it stay responsive. ReadableEnd finds where a
 * text stops being readable, by characters or by lines, and both Readable and IsReadable rely on
 * it. ReadableWire and QuotedField convert only the start of a wire field, and Wrapped breaks
 * overlong lines.
 */
#include "common/core/readabletext.h"

#include "common/core/ansi.h"

namespace Quillon {
namespace {

// Where the readable start of the text ends: the text's size when all of it is readable.
qsizetype ReadableEnd(const QString& text, qsizetype maxChars, qsizetype maxLines)
{
    const qsizetype limit = std::min(text.size(), maxChars);
    qsizetype lines = 1;
    for (qsizetype i = 0; i < limit; ++i) {
        if (text[i] == u'\n' && ++lines > maxLines)
            return i;
    }
    if (limit < text.size() && text[limit - 1].isHighSurrogate())
        return limit - 1; // never split a character in two
    return limit;
}

} // namespace

QString Readable(const QString& text, qsizetype maxChars, qsizetype maxLines)
{
    const qsizetype end = ReadableEnd(text, maxChars, maxLines);
    if (end == text.size())
        return text;
    return text.first(end) + Ellipsis;
}

QString ReadableWire(QByteArrayView wire, qsizetype maxChars, qsizetype maxLines)
{
    // Converting maxChars + 1 bytes is enough: that extra character lets Readable see that the
    // text is longer and add the ellipsis.
    return Readable(Ansi::ToDisplay(wire.first(std::min(wire.size(), maxChars + 1))), maxChars, maxLines);
}

bool IsReadable(const QString& text, qsizetype maxChars, qsizetype maxLines)
{
    return ReadableEnd(text, maxChars, maxLines) == text.size();
}

QString ReadableEntry(QByteArrayView wire)
{
    return ReadableWire(wire, ReadableChars, 1);
}

QString Wrapped(const QString& text, qsizetype maxLineChars)
{
    QString wrapped;
    qsizetype copied = 0;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            lineStart = i + 1;
        } else if (i - lineStart >= maxLineChars && !text[i].isLowSurrogate()) {
            if (copied == 0)
                wrapped.reserve(text.size() + text.size() / maxLineChars);
            // With maxLineChars 1000, a 2500-character line gets breaks before characters 1000 and
            // 2000. The count restarts at each break because lineStart moves to i.
            wrapped.append(QStringView(text).sliced(copied, i - copied)).append(u'\n');
            copied = lineStart = i;
        }
    }
    if (copied == 0)
        return text;
    return wrapped.append(QStringView(text).sliced(copied));
}

QString QuotedField(QByteArrayView field)
{
    if (field.size() <= QuotedFieldBytes)
        return Ansi::ToDisplay(field);
    return Ansi::ToDisplay(field.first(QuotedFieldBytes)) + Ellipsis;
}

} // namespace Quillon
