/*
 * Turns the program options into the configuration directory, always ending in '/': "/opt/q"
 * becomes "/opt/q/", and "/opt/q/" is kept.
 */
#include "common/ui/programoptions.h"

#include "common/core/apppath.h"
#include "common/core/configlocation.h"

namespace Quillon {

QString ConfigPathOf(const TProgramOptions& options)
{
    if (options.ConfigDir.isEmpty())
        return TConfigLocations::FromEnvironment().DirectoryOf(ConfigFileName);
    return options.ConfigDir.endsWith(u'/') ? options.ConfigDir : options.ConfigDir + u'/';
}

} // namespace Quillon
