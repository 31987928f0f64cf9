/*
 * Builds the console program: fills the real desktop services into the options, sets the
 * configuration path from them, then makes the main window and the two dialogs and hands the
 * dialogs to the window.
 */
#include "console/app/consoleprogram.h"

#include "common/core/apppath.h"

namespace Brivane {

TProgram::TProgram(Quillon::TProgramOptions options)
    : App(QStringLiteral("Brivane")), Options(std::move(options)), Session(Options.TickMs)
{
    Options.Services = Quillon::FillRealServices(std::move(Options.Services));
    Quillon::AppPath = Quillon::ConfigPathOf(Options);
    // The window keeps a reference to Options, so Options is completed before the window is made.
    Form_Main = std::make_unique<TForm_Main>(Options, Session);
    Form_Login = std::make_unique<Quillon::TForm_Login>();
    Form_Select = std::make_unique<Quillon::TForm_Select>();
    Form_Main->SetDialogs(Form_Login.get(), Form_Select.get());
}

} // namespace Brivane
