/*
 * Builds an error that keeps its own copy of the message.
 */
#include "basix/error.h"

namespace Basix {

Error::Error(int32_t code, const String& message, bool /*report*/)
    : code_(code), message_(message) {}

}  // namespace Basix
