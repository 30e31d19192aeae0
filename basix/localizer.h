// Basix::Localizer: localized message texts for error codes.
#pragma once

#include <cstdint>

#include "basix/string.h"

namespace Basix {

class Localizer {
public:
    static Localizer& get();
    // Sets `message` to the text for `code`; returns false for an unknown code
    // (the message then names the code).
    bool getErrorMessage(int32_t code, String& message) const;
};

}  // namespace Basix
