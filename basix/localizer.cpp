/*
 * Turns error codes into English message texts, through one shared instance that holds no state.
 */
#include "basix/localizer.h"

#include "basix/number_text.h"

namespace Basix {

Localizer& Localizer::get() {
    static Localizer localizer;
    return localizer;
}

bool Localizer::getErrorMessage(int32_t code, String& message) const {
    switch (code) {
    case 1200:
        message = "The data could not be translated into a script.";
        return true;
    case 8500:
        message = "A required key is missing.";
        return true;
    default:
        // Assigning first discards the caller's old text; code 7 gives "Error 7."
        message = "Error ";
        appendDecimal(message, code);
        message += ".";
        return false;
    }
}

}  // namespace Basix
