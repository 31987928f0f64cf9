#include "gradebook/export/exportblock.h"

#include <algorithm>

namespace Cortelle {

ExportBlock::ExportBlock(int rows, int cols)
    : FRows(std::max(rows, 0)), FCols(std::max(cols, 0)), FTexts(qsizetype(FRows) * FCols)
{
}

} // namespace Cortelle
