/*
 * Reads and writes the two record settings under the ClassRecord keys of the application's
 * QSettings.
 */
#include "console/classrecord/recordsettings.h"

#include "console/classrecord/recordfolder.h"

#include <QSettings>

namespace Brivane {

using namespace Qt::StringLiterals;

TRecordSettings TRecordSettings::Load()
{
    QSettings settings;
    TRecordSettings loaded;
    // Recording is on when it was never set.
    loaded.Enabled = settings.value(u"ClassRecord/Enabled"_s, true).toBool();
    loaded.Root = settings.value(u"ClassRecord/Folder"_s).toString();
    // A blank or whitespace-only folder means the default root.
    if (loaded.Root.trimmed().isEmpty())
        loaded.Root = DefaultRecordRoot();
    return loaded;
}

void TRecordSettings::Save() const
{
    QSettings settings;
    settings.setValue(u"ClassRecord/Enabled"_s, Enabled);
    settings.setValue(u"ClassRecord/Folder"_s, Root);
}

} // namespace Brivane
