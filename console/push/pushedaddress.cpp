/*
 * Decides whether an address pushed from the class may be opened, and gives it back in fully
 * encoded form.
 */
#include "console/push/pushedaddress.h"

#include <QUrl>

namespace Brivane {

using namespace Qt::StringLiterals;

namespace {

bool HoldsControl(const QString& address)
{
    // Control characters, format characters and the Unicode line and paragraph separators each
    // refuse the whole address.
    for (QChar c : address) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

bool IsAllowedScheme(const QString& scheme, TPushedKind kind)
{
    if (scheme == u"http"_s || scheme == u"https"_s)
        return true;
    // http and https pass for both kinds; rtsp, rtmp and mms pass for media only.
    return kind == TPushedKind::Media && (scheme == u"rtsp"_s || scheme == u"rtmp"_s || scheme == u"mms"_s);
}

} // namespace

std::optional<QString> OpenablePushed(const QString& address, TPushedKind kind)
{
    QString typed = address.trimmed();
    if (typed.isEmpty() || HoldsControl(typed))
        return std::nullopt;
    // Inner blanks become %20 before parsing, so "a b.html" is read as one address.
    typed.replace(u' ', u"%20"_s);
    const QUrl url = QUrl::fromUserInput(typed);
    // QUrl gives the scheme in lower case; a path or a program becomes a file: address.
    if (!url.isValid() || !IsAllowedScheme(url.scheme(), kind) || url.host().isEmpty())
        return std::nullopt;
    // The fully encoded form is plain ASCII, so fromLatin1 loses nothing.
    return QString::fromLatin1(url.toEncoded(QUrl::FullyEncoded));
}

} // namespace Brivane
