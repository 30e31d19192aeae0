// Basix::Error: the library's exception, a numeric code and a localized message.
#pragma once

#include <cstdint>

#include "basix/heap.h"
#include "basix/string.h"

namespace Basix {

class Error : public Heap {
public:
    // `report` would ask for the error to be shown to the user; the plug-in
    // always passes false and never shows one, so it is not kept.
    Error(int32_t code, const String& message, bool report);
    int32_t code() const { return code_; }
    const String& message() const { return message_; }

private:
    int32_t code_;
    String message_;
};

}  // namespace Basix
