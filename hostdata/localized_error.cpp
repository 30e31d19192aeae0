#include "hostdata/localized_error.h"

#include "basix/error.h"
#include "basix/localizer.h"
#include "basix/string.h"

void throwLocalizedError(int32_t code) {
    Basix::String message;
    // An unknown code still yields a message naming the code, so the result
    // adds nothing here.
    Basix::Localizer::get().getErrorMessage(code, message);
    throw Basix::Error(code, message, false);
}
