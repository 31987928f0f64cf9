/*
 * Drives the teacher's whiteboard widget. Mouse presses and moves draw a shape as an inverted
 * rubber band on the canvas; the release draws it for good and records it as a pending action, and
 * text comes in through an input box instead. The tool panel sets the tool and the canvas pen and
 * brush, which each recorded action copies. Send moves the pending actions to the sent list and
 * sends the whole list, while Clear, Back, Undo and Redo repaint the canvas from a kept picture or
 * from the lists. Every history change ends by enabling the undo and redo actions to match.
 */
#include "console/whiteboard/whiteboardpage.h"

#include "common/core/ansi.h"
#include "common/ui/guardedconnect.h"
#include "common/ui/singlelineinput.h"
#include "console/link/classcontext.h"
#include "console/link/classlink.h"
#include "console/link/classmodel.h"
#include "console/whiteboard/boardimage.h"
#include "console/whiteboard/penwidthbox.h"
#include "console/whiteboard/toolglyphs.h"
#include "ui_whiteboardpage.h"

#include <QAction>
#include <QButtonGroup>
#include <QInputDialog>
#include <QLineEdit>
#include <QToolButton>

#include <utility>

namespace Brivane {

using namespace Quillon;
using namespace Qt::StringLiterals;

namespace {

// Changes only the Window colour of a copy of the swatch's palette, then sets that copy back.
void ShowSwatch(QWidget* swatch, const QColor& colour)
{
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, colour);
    swatch->setPalette(palette);
}

} // namespace

TWhiteBoardPage::TWhiteBoardPage(TClassContext& context, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TWhiteBoardPage>()), FClass(context), FBoard(264, 265)
{
    ui->setupUi(this);
    setFixedWidth(392); // the right part of its tab
    Image = ui->Image;
    PenWidth = ui->PenWidth;
    Image->ShowCanvas(&FBoard);

    const std::pair<QToolButton*, const char*> glyphs[] = {
        {ui->LineButton, "line"},
        {ui->RectangleButton, "rectangle"},
        {ui->EllipseButton, "ellipse"},
        {ui->RoundRectButton, "roundrect"},
        {ui->SolidPen, "solidpen"},
        {ui->DotPen, "dotpen"},
        {ui->SolidBrush, "solidbrush"},
        {ui->ClearBrush, "clearbrush"},
        {ui->DiagCrossBrush, "diagcrossbrush"},
    };
    for (const auto& [button, name] : glyphs)
        button->setIcon(ToolGlyph(QString::fromLatin1(name)));
    // The swatches start at black for lines and white for the brush.
    ShowSwatch(ui->Panel_LineColor, ColorOfValue(clBlack));
    ShowSwatch(ui->Panel_BrushColor, ColorOfValue(clWhite));

    // A button given a default action takes on the action's text, icon and enabled state, so
    // UpdateUndoActions also greys the undo button.
    ui->BitBtn6->setDefaultAction(ui->Action_SendDrawing);
    ui->BitBtn5->setDefaultAction(ui->Action_ClearDrawing);
    ui->BitBtn7->setDefaultAction(ui->Action_Drawingback);
    ui->BitBtn_Undo->setDefaultAction(ui->Action_UndoDrawing);
    // Added to the page as well, so their shortcuts work there; redo has no button of its own.
    addAction(ui->Action_UndoDrawing);
    addAction(ui->Action_RedoDrawing);

    ConnectGuarded(Image, &TBoardImage::MouseDown, this,
                   [this](Qt::MouseButton button, QPoint at) { ImageMouseDown(button, at); });
    ConnectGuarded(Image, &TBoardImage::MouseMove, this, [this](QPoint at) { ImageMouseMove(at); });
    ConnectGuarded(Image, &TBoardImage::MouseUp, this,
                   [this](Qt::MouseButton button, QPoint at) { ImageMouseUp(button, at); });

    const std::pair<QToolButton*, TDrawingTool> tools[] = {
        {ui->LineButton, dtLine},       {ui->RectangleButton, dtRectangle},
        {ui->EllipseButton, dtEllipse}, {ui->RoundRectButton, dtRoundRect},
        {ui->SpeedButton6, dtText},
    };
    for (const auto& [button, tool] : tools)
        ConnectGuarded(button, &QToolButton::clicked, this, [this, tool = tool] { SetDrawingTool(tool); });
    ConnectGuarded(ui->LineStyle, &QButtonGroup::buttonClicked, this,
                   [this](QAbstractButton* button) { SetPenStyle(button); });
    ConnectGuarded(ui->BrushStyle, &QButtonGroup::buttonClicked, this,
                   [this](QAbstractButton* button) { SetBrushStyle(button); });
    ConnectGuarded(PenWidth, &QSpinBox::valueChanged, this, [this] { PenSizeChange(); });

    ConnectGuarded(ui->Action_SendDrawing, &QAction::triggered, this,
                   [this] { Action_SendDrawingExecute(); });
    ConnectGuarded(ui->Action_ClearDrawing, &QAction::triggered, this,
                   [this] { Action_ClearDrawingExecute(); });
    ConnectGuarded(ui->Action_Drawingback, &QAction::triggered, this,
                   [this] { Action_DrawingbackExecute(); });
    ConnectGuarded(ui->Action_UndoDrawing, &QAction::triggered, this,
                   [this] { Action_UndoDrawingExecute(); });
    ConnectGuarded(ui->Action_RedoDrawing, &QAction::triggered, this,
                   [this] { Action_RedoDrawingExecute(); });
    UpdateUndoActions();
}

TWhiteBoardPage::~TWhiteBoardPage() = default;

void TWhiteBoardPage::BlankBoard()
{
    // The bitmap takes the image widget's current size, not the size the canvas was constructed
    // with.
    FBoard.Blank(Image->width(), Image->height());
    ShowBoard();
}

// --- drawing with the mouse

void TWhiteBoardPage::ImageMouseDown(Qt::MouseButton, QPoint at)
{
    // A second button pressed during a drag starts it again; the band shown so far goes first.
    if (FDrawing)
        DrawShape(FOrigin, FMovePt, pmNotXor);
    FDrawing = true;
    FOrigin = FMovePt = at;
    // Goes to the message slot of the status bar; the current position goes to the position slot.
    FClass.Class().ShowStatus(TClassModel::spMessage, u"Origin: (%1, %2)"_s.arg(at.x()).arg(at.y()));
    ShowBoard();
}

void TWhiteBoardPage::ImageMouseMove(QPoint at)
{
    if (FDrawing) {
        // In pmNotXor, drawing the same shape twice gives back the old pixels. This first call
        // therefore erases the band from the last move, and the second draws it at the new point.
        DrawShape(FOrigin, FMovePt, pmNotXor);
        FMovePt = at;
        DrawShape(FOrigin, FMovePt, pmNotXor);
        ShowBoard();
    }
    // Reported on every move, with or without a drag.
    FClass.Class().ShowStatus(TClassModel::spPosition, u"Current: (%1, %2)"_s.arg(at.x()).arg(at.y()));
}

void TWhiteBoardPage::ImageMouseUp(Qt::MouseButton, QPoint at)
{
    if (!FDrawing)
        return;
    // Before the input box: nothing that arrives while it is open continues this drag.
    FDrawing = false;
    // The text lands at the release point; FOrigin is not used.
    if (FDrawingTool == dtText) {
        bool ok = false;
        QString answer = QInputDialog::getText(this, u"Input Box:"_s, u"please input the text on the graph"_s,
                                               QLineEdit::Normal, QString(), &ok);
        // Cancelled or empty: nothing is recorded, and the undo actions stay as they were.
        if (!ok || answer.isEmpty())
            return;
        // A line end inside the text would end the line on the wire and start another.
        answer = OneLine(answer);
        auto action = std::make_unique<TDrawAction>();
        action->Kind = dtText;
        action->X1 = at.x();
        action->Y1 = at.y();
        // Text is kept in wire encoding, and the canvas is given those same bytes.
        action->Text = Ansi::ToWire(answer);
        FBoard.TextOut(at, action->Text);
        FHistory.Record(std::move(action));
    } else {
        // The band goes before the final shape, so a release away from the last move leaves none
        // of it behind; released on it, the final shape covers it all the same.
        DrawShape(FOrigin, FMovePt, pmNotXor);
        DrawShape(FOrigin, at, pmCopy);
        auto action = std::make_unique<TDrawAction>();
        action->X1 = FOrigin.x();
        action->Y1 = FOrigin.y();
        action->X2 = at.x();
        action->Y2 = at.y();
        // The pen and brush are copied into the action, so it carries the style it was drawn with
        // whatever the panel holds later.
        action->Kind = FDrawingTool;
        action->PenStyle = FBoard.Pen.Style;
        action->BrushStyle = FBoard.Brush.Style;
        action->PenColor = FBoard.Pen.Color;
        action->BrushColor = FBoard.Brush.Color;
        action->PenWidth = FBoard.Pen.Width;
        FHistory.Record(std::move(action));
    }
    ShowBoard();
    UpdateUndoActions();
}

void TWhiteBoardPage::DrawShape(QPoint first, QPoint second, TPenMode mode)
{
    // The mode stays on the pen after the call.
    FBoard.Pen.Mode = mode;
    DrawFigure(FBoard, FDrawingTool, first, second);
}

// --- the tool panel

void TWhiteBoardPage::SetDrawingTool(TDrawingTool tool)
{
    FDrawingTool = tool;
}

void TWhiteBoardPage::SetPenStyle(QAbstractButton* button)
{
    // Any button other than DotPen gives a solid pen.
    FBoard.Pen.Style = button == ui->DotPen ? psDot : psSolid;
}

void TWhiteBoardPage::SetBrushStyle(QAbstractButton* button)
{
    // Any button other than the clear and diagonal-cross ones gives a solid brush.
    if (button == ui->ClearBrush)
        FBoard.Brush.Style = bsClear;
    else if (button == ui->DiagCrossBrush)
        FBoard.Brush.Style = bsDiagCross;
    else
        FBoard.Brush.Style = bsSolid;
}

void TWhiteBoardPage::PenSizeChange()
{
    FBoard.Pen.Width = PenWidth->value();
}

// --- Send, Clear, Back

void TWhiteBoardPage::Action_SendDrawingExecute()
{
    // Moved first, so Sent() below already holds the new actions, and the line sent carries the
    // whole sent list, not just these. This also leaves Undo and Redo disabled.
    FHistory.MoveToSent();
    UpdateUndoActions();
    FClass.Link().Send(DrawingPayloadLine(FHistory.Sent()));
    FClass.Class().SendBoard(FBoard.Image());
}

void TWhiteBoardPage::Action_ClearDrawingExecute()
{
    // Copied before BlankBoard replaces the bitmap, so an Undo of this Clear can show it again.
    QImage before = FBoard.Image();
    BlankBoard();
    FHistory.Clear(std::move(before));
    UpdateUndoActions();
    FClass.Class().ClearBoard();
}

void TWhiteBoardPage::Action_DrawingbackExecute()
{
    // BlankBoard gives the canvas its defaults, so the teacher's brush style, pen style and pen
    // width are saved here and put back after painting.
    SaveCanvasStyles();
    BlankBoard();
    {
        TBoardCanvas::TBatch batch(FBoard);
        // Only sent actions are painted: the pending ones vanish from the board but stay in the
        // history.
        for (const auto& action : FHistory.Sent())
            action->Paint(FBoard);
    }
    RestoreCanvasStyles();
    ShowBoard();
}

void TWhiteBoardPage::SaveCanvasStyles()
{
    FSavedBrushStyle = FBoard.Brush.Style;
    FSavedPenStyle = FBoard.Pen.Style;
    FSavedPenWidth = FBoard.Pen.Width;
}

void TWhiteBoardPage::RestoreCanvasStyles()
{
    FBoard.Brush.Style = FSavedBrushStyle;
    FBoard.Pen.Style = FSavedPenStyle;
    FBoard.Pen.Width = FSavedPenWidth;
}

// --- Undo and Redo: nothing is ever sent by them

void TWhiteBoardPage::Action_UndoDrawingExecute()
{
    // During a drag the board holds the rubber band, drawn inverted: repainted under it, the next
    // move would draw the band instead of removing it. Undo waits for the button's release.
    if (FDrawing)
        return;
    // Undo only ever returns None, Repaint or Picture.
    const TDrawingHistory::TStep step = FHistory.Undo();
    switch (step.change) {
    case TDrawingHistory::TBoardChange::Repaint:
        RepaintFromLists();
        break;
    case TDrawingHistory::TBoardChange::Picture:
        // The kept image is shown as it was, not rebuilt from the lists it brought back.
        FBoard.SetImage(step.picture);
        break;
    case TDrawingHistory::TBoardChange::Blank:
    case TDrawingHistory::TBoardChange::None:
        break;
    }
    ShowBoard();
    UpdateUndoActions();
}

void TWhiteBoardPage::Action_RedoDrawingExecute()
{
    if (FDrawing) // as Undo
        return;
    // The board's current image goes in so a redone Clear can keep it for the next Undo; Redo
    // never returns Picture.
    const TDrawingHistory::TStep step = FHistory.Redo(FBoard.Image());
    switch (step.change) {
    case TDrawingHistory::TBoardChange::Repaint:
        RepaintFromLists();
        break;
    case TDrawingHistory::TBoardChange::Blank:
        BlankBoard();
        break;
    case TDrawingHistory::TBoardChange::Picture:
    case TDrawingHistory::TBoardChange::None:
        break;
    }
    ShowBoard();
    UpdateUndoActions();
}

void TWhiteBoardPage::RepaintFromLists()
{
    // Blank resets the canvas, so the pen and brush the teacher chose are saved around it. Sent
    // actions are painted before pending ones, the order in which they were drawn.
    const TBoardCanvas::TState state = FBoard.State();
    FBoard.Blank(Image->width(), Image->height());
    {
        TBoardCanvas::TBatch batch(FBoard);
        for (const auto& action : FHistory.Sent())
            action->Paint(FBoard);
        for (const auto& action : FHistory.Pending())
            action->Paint(FBoard);
    }
    FBoard.SetState(state);
}

void TWhiteBoardPage::ShowBoard()
{
    // Only schedules a repaint of the image widget; the canvas has already been changed.
    Image->update();
}

void TWhiteBoardPage::UpdateUndoActions()
{
    // Called after each history change, so the actions, and the undo button that mirrors one of
    // them, match the stacks.
    ui->Action_UndoDrawing->setEnabled(FHistory.CanUndo());
    ui->Action_RedoDrawing->setEnabled(FHistory.CanRedo());
}

} // namespace Brivane
