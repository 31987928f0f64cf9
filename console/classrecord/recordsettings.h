#pragma once

#include <QString>

namespace Brivane {

// The class record's settings, kept with QSettings in the user's configuration.
struct TRecordSettings
{
    bool Enabled = true;
    QString Root; // the folder the classes' folders go in

    static TRecordSettings Load();
    void Save() const;
};

} // namespace Brivane
