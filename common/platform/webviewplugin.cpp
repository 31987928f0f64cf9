/*
 * Creates web views through a plugin loaded on first use. CreateView first asks WebEngineRefusal,
 * giving it the effective user, the two environment variables and the command line, and throws its
 * reason. Only after that is the plugin loaded, once, and asked for the view. LoadPlugin tries two
 * paths in order and throws the collected loader errors when neither yields a factory.
 */
#include "common/platform/webviewplugin.h"

#include "common/core/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QStringList>

#include <unistd.h>

namespace Quillon {

using namespace Qt::StringLiterals;

namespace {

TWebViewFactory* LoadPlugin()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString fileName = u"libquillon_webview.so"_s;
    const QString pluginDir = QDir::cleanPath(programDir.filePath(u"../lib/quillon"_s));
    QStringList reasons;
    // A file that exists but gives no factory adds its loader error, and the next path is tried.
    for (const QString& candidate : {QDir(pluginDir).filePath(fileName), programDir.filePath(fileName)}) {
        if (!QFile::exists(candidate))
            continue;
        QPluginLoader loader(candidate);
        if (auto* factory = qobject_cast<TWebViewFactory*>(loader.instance()))
            return factory;
        reasons << loader.errorString();
    }
    if (reasons.isEmpty())
        reasons << u"%1 is neither in %2 nor in %3."_s.arg(fileName, pluginDir, programDir.path());
    throw Error(u"The web browser could not be started. "_s + reasons.join(u' '));
}

} // namespace

std::optional<QString> WebEngineRefusal(bool root, bool sandboxOffSet, const QString& chromiumFlags,
                                        const QStringList& arguments)
{
    const QString noSandbox = u"--no-sandbox"_s;
    // Example: as root with QTWEBENGINE_CHROMIUM_FLAGS set to "--no-sandbox --foo", the flag is
    // found among the space-separated words and there is no refusal.
    if (!root || sandboxOffSet || chromiumFlags.split(u' ', Qt::SkipEmptyParts).contains(noSandbox) ||
        arguments.contains(noSandbox))
        return std::nullopt;
    return u"The web browser cannot show pages: its engine does not run as root with its sandbox on. "
           u"Start the program as a normal user, or as root with the environment variable "
           u"QTWEBENGINE_DISABLE_SANDBOX=1. Pushed audio and video still open in their players."_s;
}

TWebView* TPluginWebViewFactory::CreateView(QWidget* parent)
{
    if (const std::optional<QString> refusal = WebEngineRefusal(
            ::geteuid() == 0, qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"),
            qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS"), QCoreApplication::arguments()))
        throw Error(*refusal);
    // The plugin's instance lives for the rest of the run.
    static TWebViewFactory* const plugin = LoadPlugin();
    // If LoadPlugin throws, the static stays uninitialised and the next call tries the load again.
    return plugin->CreateView(parent);
}

} // namespace Quillon
