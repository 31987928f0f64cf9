#pragma once

#include <QByteArray>
#include <QString>

namespace Quillon {
class TStudent;
class TStudentList;
} // namespace Quillon

namespace Brivane {

class TClassLink;
class TClassModel;

// What a console feature needs to act: the roster, the teacher's own record, the course, the link
// to the communication server, and the class model whose signals carry news between features.
// The main window is the one real context; tests build a small one of their own.
class TClassContext
{
public:
    virtual ~TClassContext() = default;

    virtual Quillon::TStudentList& Roster() = 0;
    virtual Quillon::TStudent& Teacher() = 0;
    virtual const QByteArray& ClassCourse() const = 0;
    virtual TClassLink& Link() = 0;

    virtual TClassModel& Class() = 0;
};

} // namespace Brivane
