#pragma once

#include "common/core/session.h"

#include <QByteArray>

namespace Brivane {

// The console's sign-in: the common session and the communication server the name server named.
struct TConsoleSession : Quillon::TSession
{
    using TSession::TSession;

    QByteArray FCommHost;
    int FCommPort = 0;
};

} // namespace Brivane
