// When the web engine would refuse to start: as root with its sandbox on it aborts the whole
// program, so no view is made then and the browser page says why instead.
#include "common/platform/webviewplugin.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestWebEngineRefusal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusal_onlyAsRootWithTheSandboxOn_data()
    {
        QTest::addColumn<bool>("root");
        QTest::addColumn<bool>("sandboxOffSet");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("refused");
        QTest::newRow("user") << false << false << QString() << QStringList{u"brivane"_s} << false;
        QTest::newRow("root") << true << false << QString() << QStringList{u"brivane"_s} << true;
        // Root with the sandbox variable set is not refused.
        QTest::newRow("root, sandbox switched off") << true << true << QString() << QStringList() << false;
        // --no-sandbox among the engine's flag string also lifts the refusal, as does the same
        // flag in the program's arguments.
        QTest::newRow("root, --no-sandbox among the engine's flags")
            << true << false << u"--disable-gpu --no-sandbox"_s << QStringList() << false;
        QTest::newRow("root, --no-sandbox argument")
            << true << false << QString() << QStringList{u"brivane"_s, u"--no-sandbox"_s} << false;
        // The flag must match whole: "--no-sandboxing" does not count, so root is still refused.
        QTest::newRow("root, a flag that only starts alike")
            << true << false << u"--no-sandboxing"_s << QStringList() << true;
    }
    void refusal_onlyAsRootWithTheSandboxOn()
    {
        QFETCH(bool, root);
        QFETCH(bool, sandboxOffSet);
        QFETCH(QString, flags);
        QFETCH(QStringList, arguments);
        QFETCH(bool, refused);
        const std::optional<QString> refusal =
            Quillon::WebEngineRefusal(root, sandboxOffSet, flags, arguments);
        QCOMPARE(refusal.has_value(), refused);
        // A refusal text names the environment variable that switches the sandbox off.
        if (refusal)
            QVERIFY(refusal->contains(u"QTWEBENGINE_DISABLE_SANDBOX=1"_s));
    }
};

QTEST_GUILESS_MAIN(TestWebEngineRefusal)
#include "test_webenginerefusal.moc"
