#pragma once

#include "common/core/nameserverlink.h"
#include "common/core/studentlist.h"

#include <QByteArray>
#include <QList>

namespace Quillon {

// What a program knows of its teacher's sign-in: the login, the courses offered, the course
// chosen and its roster, and the link to the name server that told it. Owned by the program and
// handed to its windows, so it outlives every page that reads it.
struct TSession
{
    explicit TSession(int tickMs) : FNameServer(tickMs) {}
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    QByteArray FLoginFirstName;
    QByteArray FLoginLastName;
    QByteArray FLoginPassword;
    QList<QByteArray> FCourseList;
    QByteArray FCourse;
    TStudentList FRoster;
    TNameServerLink FNameServer;
};

} // namespace Quillon
