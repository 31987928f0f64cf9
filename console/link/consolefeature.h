#pragma once

#include <QString>

class QWidget;

namespace Brivane {

// What a console feature brings to the host window. The host keeps a list of features, places
// each page on the tab it names (features naming the same tab share it: one across the top, two
// side by side below, as their areas say), puts the status widgets on the status bar, and tells
// every feature of the steps of joining the class, in list order. A feature registers the codes it
// reads on the context's link when it is made; the link refuses a code another feature took.
class TConsoleFeature
{
public:
    enum class TArea { Whole, Top, Left, Right };

    virtual ~TConsoleFeature() = default;

    virtual QWidget* Page() = 0;
    virtual QString TabTitle() const = 0;
    // The tab's object name, for finding it.
    virtual QString TabName() const = 0;
    virtual TArea Area() const { return TArea::Whole; }
    // A widget for the status bar, placed after the host's own panels; null for none.
    virtual QWidget* StatusWidget() { return nullptr; }

    // The window is made, the settings can be read.
    virtual void Started() {}
    // The login box is about to be shown.
    virtual void BeforeLogin() {}
    // The name server named the communication server: the class is being prepared.
    virtual void PrepareClass() {}
    // The roster arrived, before the communication server is connected.
    virtual void RosterArrived() {}
    // The communication server is connected (or its failure was reported).
    virtual void ClassJoined() {}
    // The page's tab was brought to the front.
    virtual void TabShown() {}
    // The window is asked to close; a feature may refuse.
    virtual void CloseQuery(bool& canClose) { (void)canClose; }
};

} // namespace Brivane
