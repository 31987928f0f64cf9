/*
 * Holds an error message, together with its UTF-8 bytes made once.
 */
#include "common/core/error.h"

#include <utility>

namespace Quillon {

Error::Error(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}

} // namespace Quillon
