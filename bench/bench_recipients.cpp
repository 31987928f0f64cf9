// The chat's recipient list dropping down over a class of many students: filled with who is
// online, then shown. Floor: a plain combo box dropping down in list mode, rows of one height,
// over a string list model of the same names.
#include "bench/benchapplication.h"
#include "bench/benchtable.h"
#include "console/chat/recipientbox.h"

#include <QListView>
#include <QStringListModel>

using Brivane::TRecipientBox;

namespace {

QString Name(std::int64_t i)
{
    return QStringLiteral("First%1 Last%1").arg(i);
}

void DropDown(benchmark::State& state)
{
    BenchApplication();
    QList<TRecipientBox::TEntry> entries;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        entries.append({Name(i), Name(i)});
    TRecipientBox box;
    box.show();
    for (auto _ : state) {
        box.SetEntries(QStringLiteral("ALL"), entries);
        box.showPopup();
        QCoreApplication::processEvents();
        box.hidePopup();
    }
}

void PlainDropDown(benchmark::State& state)
{
    BenchApplication();
    QStringList names{QStringLiteral("ALL")};
    for (std::int64_t i = 0; i < state.range(0); ++i)
        names.append(Name(i));
    QComboBox box;
    QStringListModel model;
    box.setModel(&model);
    qobject_cast<QListView*>(box.view())->setUniformItemSizes(true);
    box.setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    box.show();
    for (auto _ : state) {
        model.setStringList(names);
        box.setCurrentIndex(0);
        box.showPopup();
        QCoreApplication::processEvents();
        box.hidePopup();
    }
}

const bool registered = [] {
    QuillonBench::RegisterRow("chat recipient list drop-down", 1.5, {200, 20000, 200000}, DropDown,
                              PlainDropDown);
    return true;
}();

} // namespace
