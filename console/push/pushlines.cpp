/*
 * Builds and reads the push line (code 1): three addresses plus a false boolean go out, and three
 * addresses are read in.
 */
#include "console/push/pushlines.h"

#include "common/core/convert.h"
#include "console/protocol/commserverprotocol.h"

namespace Brivane::CommServer {

QByteArray PushLine(const QByteArray& mainPage, const QByteArray& audio, const QByteArray& video)
{
    // The fourth field is the boolean false in its text form ("0").
    return BuildLine(ocPush, {mainPage, audio, video, Quillon::BoolToStr(false)});
}

TPushedContent ReadPush(QByteArray& rest)
{
    TPushedContent content;
    content.mainPage = ReadField(rest);
    content.audio = ReadField(rest);
    content.video = ReadField(rest);
    return content;
}

} // namespace Brivane::CommServer
