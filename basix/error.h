// Basix::Error: the library's exception, a numeric code and a localized message.
#pragma once

#include <cstdint>

#include "basix/heap.h"
#include "basix/string.h"

namespace Basix {

class Error : public Heap {
public:
    // `report` says whether the error should be shown to the user; the plug-in
    // always passes false and never shows it.
    Error(int32_t code, const String& message, bool report);
    int32_t code() const { return code_; }
    const String& message() const { return message_; }
    bool report() const { return report_; }

private:
    int32_t code_;
    String message_;
    bool report_;
};

}  // namespace Basix
