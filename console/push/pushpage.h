#pragma once

#include "console/link/consolefeature.h"
#include "console/push/pushedcontent.h"

#include <QGroupBox>

#include <memory>

class QObject;

namespace Quillon {
class TShellOpen;
}

namespace Brivane {

namespace Ui {
class TPushPage;
}
class TClassContext;

// The group "Course URL(Text, Video, Audio)" at the top of the "Chatting Room" page: the teacher
// previews each address on this desktop and pushes all three to the class. Pushes from the class
// are opened here as well.
class TPushPage : public QGroupBox, public TConsoleFeature
{
    Q_OBJECT

public:
    TPushPage(TClassContext& context, Quillon::TShellOpen& shell, QWidget* parent);
    ~TPushPage() override;

    // --- handlers
    void Action_PushExecute();
    // Sender is the pressed Preview button; its tag selects the address.
    void Action_PreviewExecute(QObject* Sender);
    void Action_ClearExecute();
    void OpenPushedContent(const CommServer::TSender& sender, QByteArray& rest);

    // --- as a feature of the console: the top of the "Chatting Room" tab. The course main page
    // is read from the settings at the start and shown in the browser when the class is prepared.
    QWidget* Page() override { return this; }
    QString TabTitle() const override { return QStringLiteral("Chatting Room"); }
    QString TabName() const override { return QStringLiteral("ts_ChatingRoom"); }
    TArea Area() const override { return TArea::Top; }
    void Started() override;
    void PrepareClass() override;

private:
    std::unique_ptr<Ui::TPushPage> ui;
    TClassContext& FClass;
    Quillon::TShellOpen& FShell;
    TPushedContentOpener FOpener;
};

} // namespace Brivane
