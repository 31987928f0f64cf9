/*
 * Opens what a class member pushed. Each non-empty media address is checked with OpenablePushed
 * and handed to the desktop shell, and the main page is checked and handed to a callback. An
 * address that is refused goes to the status panel as a notice instead. The class model is reached
 * through TClassContext on each call.
 */
#include "console/push/pushedcontent.h"

#include "common/core/ansi.h"
#include "common/core/readabletext.h"
#include "common/platform/shellopen.h"
#include "console/link/classcontext.h"
#include "console/link/classmodel.h"
#include "console/push/pushedaddress.h"

#include <utility>

namespace Brivane {

using namespace Qt::StringLiterals;

namespace {

// The most characters of a refused address that the status text shows.
constexpr qsizetype ShownAddressLength = 60;

} // namespace

QString RefusedAddressText(const QString& address)
{
    return u"Pushed address not opened: "_s + Quillon::Readable(address, ShownAddressLength, 1);
}

TPushedContentOpener::TPushedContentOpener(TClassContext& context, Quillon::TShellOpen& shell,
                                           TShowMainPage showMainPage)
    : FClass(context), FShell(shell), FShowMainPage(std::move(showMainPage))
{
}

void TPushedContentOpener::OpenPushedContent(const CommServer::TSender& sender, QByteArray& rest)
{
    // The sender is marked online first, whatever the addresses turn out to hold.
    FClass.Class().MarkOnline(sender.first, sender.last);
    const CommServer::TPushedContent content = CommServer::ReadPush(rest);
    const QString mainPage = Quillon::Ansi::ToDisplay(content.mainPage);
    const QString audio = Quillon::Ansi::ToDisplay(content.audio);
    const QString video = Quillon::Ansi::ToDisplay(content.video);

    // The pairs refer to the strings above, so no copy is made. Audio is opened before video,
    // audio minimised and video shown.
    const std::pair<const QString&, int> media[] = {{audio, SW_MINIMIZE}, {video, SW_SHOW}};
    for (const auto& [address, showCommand] : media) {
        // An empty media address is skipped silently, not refused.
        if (address.isEmpty())
            continue;
        if (const std::optional<QString> openable = OpenablePushed(address, TPushedKind::Media))
            FShell.Open(*openable, showCommand);
        else
            Refuse(address);
    }
    // An empty main page is passed to the callback without any check, unlike empty media, which
    // are skipped.
    if (mainPage.isEmpty())
        FShowMainPage(mainPage);
    else if (const std::optional<QString> openable = OpenablePushed(mainPage, TPushedKind::MainPage))
        FShowMainPage(*openable);
    else
        Refuse(mainPage);
}

void TPushedContentOpener::Refuse(const QString& address)
{
    FClass.Class().ShowStatus(TClassModel::spNotice, RefusedAddressText(address));
}

} // namespace Brivane
