/*
 * Answers modal dialogs for tests from a 20 ms polling timer. Each poll looks at the active modal
 * widget; a visible one not yet handled is recorded in FSeen and given a Hide filter. It is then
 * passed to the front queued Answer, or parked in FWaiting when no answer is queued yet. FHandled
 * keeps an open dialog from being answered twice and is emptied on hide, so a dialog object shown
 * again counts as new. A parked widget gets the next answer that Then queues, and after
 * UnansweredMs with none it is closed and the test fails. The static factories build the usual
 * answers.
 */
#include "tests/support/modalwatcher.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

ModalWatcher::ModalWatcher()
{
    // At 20 ms per poll and an UnansweredMs of 3000, a parked widget is given up after 150 polls.
    FTimer.setInterval(20);
    connect(&FTimer, &QTimer::timeout, this, &ModalWatcher::poll);
    FTimer.start();
}

ModalWatcher::~ModalWatcher() = default;

void ModalWatcher::Then(Answer answer)
{
    FAnswers.push_back(std::move(answer));
}

QStringList ModalWatcher::SeenTexts() const
{
    QStringList texts;
    for (const Seen& seen : FSeen)
        texts << seen.text;
    return texts;
}

void ModalWatcher::poll()
{
    // A dialog that was closed and is shown again (the same object) counts as a new one.
    FHandled.removeIf([](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && !FHandled.contains(modal)) {
        FHandled << modal;
        modal->installEventFilter(this);
        // The text stays empty for anything other than a QMessageBox.
        Seen seen{modal->windowTitle(), QString(), modal->objectName()};
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            seen.text = box->text();
        FSeen << seen;
        // With nothing queued, the widget is parked and its wait count starts from zero.
        if (FAnswers.empty()) {
            FWaiting = modal;
            FWaitingPolls = 0;
            FWaitingText = seen.caption + QStringLiteral(" / ") + seen.text;
        } else {
            answer(modal);
        }
        // A widget found in this poll is not also counted as waiting in the same poll.
        return;
    }
    // A parked widget that closed or was destroyed on its own just stops being waited for.
    if (!FWaiting || !FWaiting->isVisible()) {
        FWaiting = nullptr;
        return;
    }
    // An answer queued after the widget was parked goes to that widget first.
    if (!FAnswers.empty()) {
        QWidget* waiting = FWaiting;
        FWaiting = nullptr;
        answer(waiting);
    } else if (++FWaitingPolls * FTimer.interval() >= UnansweredMs) {
        QWidget* waiting = FWaiting;
        FWaiting = nullptr;
        // The widget is closed before the test fails, so its event loop ends and the test does not
        // hang inside it.
        waiting->close();
        const QByteArray message =
            (QStringLiteral("a modal widget nobody answered: ") + FWaitingText).toUtf8();
        // Outside a test function there is no test to fail, so the program stops with qFatal.
        if (QTest::currentTestFunction())
            QTest::qFail(message.constData(), __FILE__, __LINE__);
        else
            qFatal("%s", message.constData());
    }
}

// A dialog closed and shown again between two polls (a second course list answered at once) is
// a new one all the same: it stops counting as handled the moment it hides.
bool ModalWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide) {
        FHandled.removeIf([watched](const QPointer<QWidget>& w) { return w == watched; });
        // The filter is dropped and installed again by poll when the widget is next seen.
        watched->removeEventFilter(this);
    }
    return QObject::eventFilter(watched, event);
}

void ModalWatcher::answer(QWidget* modal)
{
    // The answer is taken off the queue before it runs, so a nested modal that it opens, polled
    // inside that call, gets the next answer and not this one.
    Answer next = std::move(FAnswers.front());
    FAnswers.pop_front();
    next(modal);
}

ModalWatcher::Answer ModalWatcher::ClickBox(int standardButton)
{
    return [standardButton](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY2(box, "expected a message box");
        // The button is passed as an int and cast back; each QVERIFY2 only returns from this
        // lambda after it records the failure.
        QAbstractButton* button = box->button(static_cast<QMessageBox::StandardButton>(standardButton));
        QVERIFY2(button, "the box lacks the expected button");
        button->click();
    };
}

ModalWatcher::Answer ModalWatcher::ClickBoxWhen(std::function<bool()> condition, int standardButton)
{
    return [condition = std::move(condition), standardButton](QWidget* w) {
        // Parented to the box, the poller is destroyed with the box, so it never fires for a
        // dialog that is gone.
        auto* poller = new QTimer(w);
        poller->setInterval(10);
        QObject::connect(poller, &QTimer::timeout, w, [condition, standardButton, w, poller] {
            if (!condition())
                return;
            poller->stop();
            ClickBox(standardButton)(w);
        });
        poller->start();
    };
}

ModalWatcher::Answer ModalWatcher::CloseWindow()
{
    return [](QWidget* w) { w->close(); };
}

ModalWatcher::Answer ModalWatcher::Login(const QString& first, const QString& last, const QString& password)
{
    return [first, last, password](QWidget* w) {
        auto* firstEdit = w->findChild<QLineEdit*>(QStringLiteral("Edit_First"));
        auto* lastEdit = w->findChild<QLineEdit*>(QStringLiteral("Edit_Last"));
        auto* passwordEdit = w->findChild<QLineEdit*>(QStringLiteral("Edit_Passwd"));
        QVERIFY2(firstEdit && lastEdit && passwordEdit, "expected the login dialog");
        // The fields are cleared first so that prefilled text does not mix with the typed names.
        firstEdit->clear();
        lastEdit->clear();
        passwordEdit->clear();
        QTest::keyClicks(firstEdit, first);
        QTest::keyClicks(lastEdit, last);
        QTest::keyClicks(passwordEdit, password);
        // Return submits the dialog the way a teacher pressing Enter would.
        QTest::keyClick(passwordEdit, Qt::Key_Return);
    };
}

ModalWatcher::Answer ModalWatcher::CancelDialog()
{
    return [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); };
}

ModalWatcher::Answer ModalWatcher::PickCourse(int index, bool viaCloseBox)
{
    return [index, viaCloseBox](QWidget* w) {
        auto* combo = w->findChild<QComboBox*>(QStringLiteral("ComboBox_Course"));
        QVERIFY2(combo, "expected the course dialog");
        combo->setCurrentIndex(index);
        // Closing the window instead of clicking BitBtn1 covers the close-box path with the course
        // already chosen.
        if (viaCloseBox)
            w->close();
        else
            w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    };
}
