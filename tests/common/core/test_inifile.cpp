/*
 * Checks TIniFile against one file written once for all tests. Section and key names match
 * regardless of case, blanks around keys and values are trimmed, and lines starting with ';' or
 * '#' are skipped. Values come back as the bytes in the file, without conversion. The file holds a
 * duplicate key and a section repeated under another case, and the first occurrence must win.
 * ReadInteger falls back to its default for values that are not integers, and a file that does not
 * exist gives defaults for every key.
 */
#include "common/core/inifile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Quillon;

class TestIniFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readString_data();
    void readString();
    void readInteger_data();
    void readInteger();
    void missingFile_givesDefaults();

private:
    // The temporary folder and its file live as long as the test object, so every data row reads
    // the same file.
    QTemporaryDir FDir;
    QString FFileName;
};

void TestIniFile::initTestCase()
{
    QVERIFY(FDir.isValid());
    FFileName = FDir.filePath(QStringLiteral("config_teacher.ini"));
    QFile file(FFileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Lines end in CR LF, so the reader must strip the CR too, or values such as "99" would carry
    // it.
    file.write("; comment line\r\n"
               "# another comment\r\n"
               "[nameserver]\r\n"
               "  HOST =  ns.example.org  \r\n"
               "Port=abc\r\n"
               "host=second.example.org\r\n"
               "\r\n"
               "[SMTP]\r\n"
               "Port = 0x19\r\n"
               "Empty=\r\n"
               "  Indented = yes\r\n"
               "Hex=$1F\r\n"
               "Negative=-5\r\n"
               "Blanked= 25\r\n"
               ";Commented=1\r\n"
               "Latin=\xC9lise\r\n"
               "[Teacher]\r\n"
               "Name=Ann Lee\r\n"
               "[smtp]\r\n"
               "Port=99\r\n");
}

void TestIniFile::readString_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("caseInsensitive_blanksTrimmed")
        << QByteArray("NameServer") << QByteArray("Host") << QByteArray("ns.example.org");
    QTest::newRow("upperCaseLookup") << QByteArray("NAMESERVER") << QByteArray("HOST")
                                     << QByteArray("ns.example.org");
    // An empty value is returned as empty and is not replaced by the default.
    QTest::newRow("emptyValue_notDefault") << QByteArray("SMTP") << QByteArray("Empty") << QByteArray();
    QTest::newRow("indentedKey") << QByteArray("smtp") << QByteArray("indented") << QByteArray("yes");
    QTest::newRow("innerBlanksKept") << QByteArray("Teacher") << QByteArray("Name") << QByteArray("Ann Lee");
    QTest::newRow("bytesUnconverted") << QByteArray("SMTP") << QByteArray("Latin") << QByteArray("\xC9lise");
    // ";Commented=1" looks like a key but is a comment line, so the default comes back.
    QTest::newRow("commentedKey_default")
        << QByteArray("SMTP") << QByteArray("Commented") << QByteArray("dflt");
    QTest::newRow("missingKey_default") << QByteArray("SMTP") << QByteArray("Nothing") << QByteArray("dflt");
    QTest::newRow("missingSection_default")
        << QByteArray("Nowhere") << QByteArray("Host") << QByteArray("dflt");
    // Keys are found only within their own section, never in a neighbouring one.
    QTest::newRow("keyOfOtherSection_default")
        << QByteArray("Teacher") << QByteArray("Host") << QByteArray("dflt");
}

void TestIniFile::readString()
{
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    const TIniFile ini(FFileName);
    QCOMPARE(ini.ReadString(section, key, "dflt"), value);
}

void TestIniFile::readInteger_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("value");
    // "abc" is not an integer, so ReadInteger gives the default 22 instead of throwing.
    QTest::newRow("notANumber_default") << QByteArray("NameServer") << QByteArray("Port") << 22;
    // Port appears as 0x19 under [SMTP] and as 99 under a later [smtp]; the first wins, and 0x19
    // is 25.
    QTest::newRow("hex0x_firstDuplicateWins") << QByteArray("SMTP") << QByteArray("Port") << 25;
    QTest::newRow("dollarHex") << QByteArray("SMTP") << QByteArray("Hex") << 31;
    QTest::newRow("negative") << QByteArray("SMTP") << QByteArray("Negative") << -5;
    // " 25" is trimmed before conversion and gives 25.
    QTest::newRow("blankBeforeValue") << QByteArray("SMTP") << QByteArray("Blanked") << 25;
    QTest::newRow("empty_default") << QByteArray("SMTP") << QByteArray("Empty") << 22;
    QTest::newRow("missing_default") << QByteArray("SMTP") << QByteArray("Nothing") << 22;
}

void TestIniFile::readInteger()
{
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(int, value);
    const TIniFile ini(FFileName);
    QCOMPARE(ini.ReadInteger(section, key, 22), value);
}

void TestIniFile::missingFile_givesDefaults()
{
    // absent.ini is never created, so every read gives its default instead of failing.
    const TIniFile ini(FDir.filePath(QStringLiteral("absent.ini")));
    QCOMPARE(ini.ReadString("NameServer", "Host", "localhost"), QByteArray("localhost"));
    QCOMPARE(ini.ReadInteger("NameServer", "Port", 22), 22);
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"
