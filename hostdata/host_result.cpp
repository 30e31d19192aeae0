#include "hostdata/host_result.h"

#include "basix/error.h"
#include "basix/localizer.h"
#include "basix/string.h"

void checkHostResult(int32_t) noexcept {
    // Deliberately empty: a host failure leaves the read's default in place, and
    // the event is still recorded with it. Kept as the one place every failure
    // passes, so that a build that wants to see them has a single seam.
}

void throwLocalizedError(int32_t code) {
    Basix::String message;
    // An unknown code still yields a message naming the code, so the result
    // adds nothing here.
    Basix::Localizer::get().getErrorMessage(code, message);
    throw Basix::Error(code, message, false);
}
