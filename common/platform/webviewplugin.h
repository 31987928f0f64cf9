#pragma once

#include "common/platform/webview.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Quillon {

// Why the web engine would refuse to start, if it would: as root it starts only with its sandbox
// switched off, and otherwise aborts the whole program. `chromiumFlags` is
// QTWEBENGINE_CHROMIUM_FLAGS, `sandboxOffSet` whether QTWEBENGINE_DISABLE_SANDBOX is set.
std::optional<QString> WebEngineRefusal(bool root, bool sandboxOffSet, const QString& chromiumFlags,
                                        const QStringList& arguments);

// Web views from the Qt WebEngine plugin, libquillon_webview.so. The plugin is loaded at the first
// view, not at start-up: the web engine's libraries are large and the programs start without
// them. It is looked for in lib/quillon beside the program's bin directory (the build tree and an
// installed system alike), then beside the program.
// A view is never made where the engine would refuse to start (WebEngineRefusal): CreateView throws
// the reason instead.
class TPluginWebViewFactory final : public TWebViewFactory
{
public:
    TWebView* CreateView(QWidget* parent) override;
};

} // namespace Quillon
