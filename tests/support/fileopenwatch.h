#pragma once

#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

// Tells whether anything opened or read a file since the watch began: a text naming a local
// image, shown as markup, would have the label load it.
class FileOpenWatch
{
public:
    explicit FileOpenWatch(const QString& path)
        : FFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          FWatch(inotify_add_watch(FFd, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS))
    {
    }
    ~FileOpenWatch() { ::close(FFd); }
    FileOpenWatch(const FileOpenWatch&) = delete;
    FileOpenWatch& operator=(const FileOpenWatch&) = delete;

    bool Watching() const { return FFd >= 0 && FWatch >= 0; }
    bool Opened() const
    {
        alignas(inotify_event) char events[4096];
        return ::read(FFd, events, sizeof events) > 0;
    }

private:
    int FFd;
    int FWatch;
};
