// The desktop programs the services start: LibreOffice Calc for an export and xdg-open for an
// address, each handed its file or address as one argument, never through a shell.
#include "common/core/error.h"
#include "common/platform/shellopen.h"
#include "common/platform/spreadsheetlauncher.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A stand-in program that writes its arguments, one a line, to PROGRAM.args.
class ArgumentRecorder
{
public:
    // Writes a shell script into a fresh temporary directory. It is removed with the recorder.
    explicit ArgumentRecorder(const QString& name = u"stand-in"_s) : FName(name)
    {
        QFile script(Program());
        if (!script.open(QIODevice::WriteOnly))
            qFatal("cannot write the stand-in program");
        // The script writes to a .tmp file and then renames it, so the .args file appears complete
        // and Arguments never reads it half written.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n");
        script.close();
        // Owner read, write and execute, so the launchers can run it.
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString Program() const { return FDir.filePath(FName); }
    QString Directory() const { return FDir.path(); }
    QString Path(const QString& name) const { return FDir.filePath(name); }
    // The arguments it was started with, once it has run.
    QString Arguments() const
    {
        QFile args(Program() + u".args"_s);
        // Waits up to 5 seconds for the file. The marker text makes a run that never happened fail
        // the comparison readably.
        if (!QTest::qWaitFor([&args] { return args.exists(); }, 5000) || !args.open(QIODevice::ReadOnly))
            return u"<never started>"_s;
        return QString::fromUtf8(args.readAll());
    }

private:
    QTemporaryDir FDir;
    QString FName;
};

} // namespace

class TestDesktopPrograms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void calc_handsTheFileOverAsOneArgument()
    {
        ArgumentRecorder calc;
        // The name holds a semicolon, command substitution and quotes. Each must reach the program
        // as plain text in one argument.
        const QString file = calc.Path(u"my grades; $(touch pwned) 'x'.xlsx"_s);
        Quillon::TCalcLauncher(calc.Program()).OpenAsNewDocument(file);
        // Calc gets --calc and -n, then the file, one argument per line.
        QCOMPARE(calc.Arguments(), u"--calc\n-n\n"_s + file + u"\n"_s);
        QVERIFY(!QFileInfo::exists(calc.Path(u"pwned"_s)));
    }

    void calc_missingProgram_throws()
    {
        // A program name that cannot be found, so starting it fails.
        Quillon::TCalcLauncher launcher(u"cortelle-test-no-such-spreadsheet-program"_s);
        try {
            launcher.OpenAsNewDocument(u"/tmp/Grades.xlsx"_s);
            QFAIL("no error");
        } catch (const Quillon::Error& error) {
            // The failure surfaces as an Error carrying this message.
            QCOMPARE(error.message(), u"The spreadsheet program (LibreOffice Calc) could not be started."_s);
        }
    }

    void xdgOpen_handsTheTargetOverWhole_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("address") << u"http://127.0.0.1:8080/algebra/lesson1.html"_s;
        QTest::newRow("shell characters stay text") << u"a.mp3; touch pwned $(touch pwned) `touch pwned`"_s;
        // A 200-character tail checks that the target is not shortened.
        QTest::newRow("longer than 79 characters, passed whole")
            << u"http://example.org/"_s + QString(200, u'x');
        QTest::newRow("blanks and quotes") << u"'my file' \"two\".avi"_s;
    }
    void xdgOpen_handsTheTargetOverWhole()
    {
        QFETCH(QString, target);
        ArgumentRecorder xdgOpen;
        Quillon::TXdgOpen(xdgOpen.Program()).Open(target, 6);
        QCOMPARE(xdgOpen.Arguments(), target + u"\n"_s);
        QVERIFY(!QFileInfo::exists(u"pwned"_s));
    }

    // The real opener as the console makes it: xdg-open looked up on PATH.
    void xdgOpen_fromPath_getsTheAddressAsOneArgument()
    {
        ArgumentRecorder xdgOpen(u"xdg-open"_s);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(xdgOpen.Directory()) + ':' + path);
        QString address = u"http://example.org/a b 'q' \"d\"; $(touch pwned) "_s;
        // Pads the address to 200 characters.
        address += QString(200 - address.size(), u'y');
        Quillon::TXdgOpen().Open(address, 5);
        const QString arguments = xdgOpen.Arguments();
        // PATH is restored before comparing, because a failing QCOMPARE returns at once and would
        // leave it changed.
        qputenv("PATH", path);
        QCOMPARE(arguments, address + u"\n"_s);
        QVERIFY(!QFileInfo::exists(u"pwned"_s));
    }
};

QTEST_GUILESS_MAIN(TestDesktopPrograms)
#include "test_desktopprograms.moc"
