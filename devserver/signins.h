#pragma once

#include <QByteArray>
#include <QList>

namespace Quillon::DevServer {

// A console that completed its course choice at the name server: the names exactly as it
// sent them and the course it chose. The communication server admits only these.
struct ConsoleSignIn
{
    QByteArray first;
    QByteArray last;
    QByteArray course;

    bool operator==(const ConsoleSignIn&) const = default;
};

class SignInRegistry
{
public:
    void Add(const ConsoleSignIn& signIn)
    {
        if (!FSignIns.contains(signIn))
            FSignIns.append(signIn);
    }
    bool Contains(const ConsoleSignIn& signIn) const { return FSignIns.contains(signIn); }

private:
    QList<ConsoleSignIn> FSignIns;
};

} // namespace Quillon::DevServer
