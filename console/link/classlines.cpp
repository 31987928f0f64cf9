/*
 * Builds the identification line, and reads the notice and the verdict out of the rest of a
 * received line.
 */
#include "console/link/classlines.h"

#include "console/protocol/commserverprotocol.h"

#include <utility>

namespace Brivane::CommServer {

QByteArray IdentificationLine(const QByteArray& first, const QByteArray& last, const QByteArray& course)
{
    return BuildLine(ocIdentification, {first, last, course});
}

QByteArray ReadNotice(QByteArray& rest)
{
    return ReadField(rest);
}

QByteArray ReadVerdict(QByteArray& rest)
{
    return std::exchange(rest, QByteArray());
}

bool IsAuthenticationFailure(const QByteArray& verdict)
{
    // Compares the bytes exactly: any difference in case, spacing or a trailing character makes it
    // no failure.
    return verdict == QByteArrayView("Authentication Failed!");
}

} // namespace Brivane::CommServer
