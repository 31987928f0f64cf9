/*
 * Builds the program object: empty services get the real ones, with mail falling back to a curl
 * transport, and the main window is made before the dialogs it is handed.
 */
#include "gradebook/app/officeprogram.h"

#include "common/core/apppath.h"
#include "common/platform/curlmailtransport.h"

#include <utility>

namespace Cortelle {

namespace {

Quillon::TProgramOptions WithRealServices(Quillon::TProgramOptions options)
{
    options.Services = Quillon::FillRealServices(std::move(options.Services));
    if (!options.Services.Mail)
        options.Services.Mail = std::make_unique<Quillon::TCurlMailTransport>();
    return options;
}

} // namespace

TProgram::TProgram(Quillon::TProgramOptions options)
    : App(QStringLiteral("Cortelle")), Options(WithRealServices(std::move(options))), Session(Options.TickMs)
{
    // Set first, because the main window's mail centre is given a config path under AppPath.
    Quillon::AppPath = Quillon::ConfigPathOf(Options);
    Form_Main = std::make_unique<TForm_Main>(Options, Session);
    Form_Login = std::make_unique<Quillon::TForm_Login>();
    Form_Select = std::make_unique<Quillon::TForm_Select>();
    Form_Main->SetDialogs(Form_Login.get(), Form_Select.get());
}

} // namespace Cortelle
