// The development server's course site: the pages under site/, and nothing outside it.
#include "devserver/coursesite.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Quillon::DevServer::CourseSite;

// All test functions share one data folder, filled once in initTestCase. It holds pages under
// site/ and secret.txt beside site/, which the escape cases try to reach.
class TestCourseSite : public QObject
{
    Q_OBJECT

    QTemporaryDir FData;

    // QVERIFY in a void helper only returns from the helper: a failed open records a failure, but
    // initTestCase goes on.
    static void write(const QString& file, const QByteArray& text)
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir(FData.path()).mkpath(u"site/algebra"_s));
        write(FData.filePath(u"site/index.html"_s), "<title>Courses</title>");
        write(FData.filePath(u"site/algebra/index.html"_s), "<title>Algebra</title>");
        write(FData.filePath(u"site/algebra/quadratic.html"_s), "<title>Quadratic</title>");
        write(FData.filePath(u"secret.txt"_s), "not for the web");
    }

    void fileFor_data()
    {
        QTest::addColumn<QString>("path");
        // An empty file means FileFor must return an empty QString.
        QTest::addColumn<QString>("file"); // relative to site/, empty: none
        QTest::newRow("page") << u"algebra/quadratic.html"_s << u"algebra/quadratic.html"_s;
        QTest::newRow("folder gives its index") << u"algebra"_s << u"algebra/index.html"_s;
        QTest::newRow("missing") << u"algebra/none.html"_s << QString();
        QTest::newRow("out of the folder") << u"../secret.txt"_s << QString();
        QTest::newRow("out, deeper") << u"algebra/../../secret.txt"_s << QString();
        QTest::newRow("absolute") << u"/etc/passwd"_s << QString();
    }
    void fileFor()
    {
        QFETCH(QString, path);
        QFETCH(QString, file);
        const QDir site(FData.filePath(u"site"_s));
        // The expected path is canonical and absolute, so FileFor must resolve "..", links and the
        // folder index the same way.
        QCOMPARE(CourseSite::FileFor(site, path),
                 file.isEmpty() ? QString() : QFileInfo(site.filePath(file)).canonicalFilePath());
    }

    void servesThePagesOverHttp()
    {
        CourseSite site(FData.path());
        // Port 0 lets the system pick a free port, so requests are built from Address().
        site.Listen(0);
        QNetworkAccessManager network;
        const auto get = [&](const QString& path) {
            QNetworkReply* reply = network.get(QNetworkRequest(QUrl(site.Address() + path)));
            QSignalSpy finished(reply, &QNetworkReply::finished);
            // A status of -1 marks a timeout; it can match none of the expected statuses.
            if (!finished.wait(5000))
                return std::pair<int, QByteArray>{-1, {}};
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QByteArray body = reply->readAll();
            reply->deleteLater();
            return std::pair<int, QByteArray>{status, body};
        };
        QCOMPARE(get(u"/"_s), (std::pair<int, QByteArray>{200, "<title>Courses</title>"}));
        QCOMPARE(get(u"/algebra/quadratic.html"_s),
                 (std::pair<int, QByteArray>{200, "<title>Quadratic</title>"}));
        QCOMPARE(get(u"/nothing.html"_s).first, 404);
        // "%2e%2e" is a percent-encoded "..", and it must not reach secret.txt outside site/.
        QCOMPARE(get(u"/%2e%2e/secret.txt"_s).first, 404);
    }
};

QTEST_GUILESS_MAIN(TestCourseSite)
#include "test_coursesite.moc"
