/*
 * Keeps line edits on one line by wrapping their validator: CR and LF become blanks before the
 * wrapped validator, if any, is asked.
 */
#include "common/ui/singlelineinput.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace Quillon {

namespace {

// A validator may change the text it is given: the edit takes the changed text, for a paste,
// typing and setText alike.
class TOneLineValidator : public QValidator
{
public:
    TOneLineValidator(const QValidator* before, QObject* parent) : QValidator(parent), FBefore(before) {}

    State validate(QString& input, int& pos) const override
    {
        if (input.contains(u'\r') || input.contains(u'\n')) {
            const qsizetype length = input.size();
            input = OneLine(input);
            // OneLine swaps each break for one blank, so the length is unchanged and pos stays
            // put: a, LF, b with the cursor at 2 gives "a b" at 2.
            pos = static_cast<int>(std::max<qsizetype>(0, pos - (length - input.size())));
        }
        return FBefore ? FBefore->validate(input, pos) : Acceptable;
    }

    void fixup(QString& input) const override
    {
        if (FBefore)
            FBefore->fixup(input);
    }

private:
    // If the wrapped validator is destroyed, the pointer goes null and every one-line text is
    // Acceptable.
    QPointer<const QValidator> FBefore;
};

} // namespace

QString OneLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

void KeepOnOneLine(QLineEdit* edit)
{
    // An edit already wrapped is left alone, so repeated calls do not nest validators.
    if (dynamic_cast<const TOneLineValidator*>(edit->validator()))
        return;
    edit->setValidator(new TOneLineValidator(edit->validator(), edit));
    edit->setText(OneLine(edit->text()));
}

void KeepEditsOnOneLine(QWidget* page)
{
    for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
        if (!qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            KeepOnOneLine(edit);
    }
}

} // namespace Quillon
