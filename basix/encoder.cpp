/*
 * Supplies the one binary encoder, which String::decode recognises by address.
 */
#include "basix/encoder.h"

namespace Basix {

const Encoder* Encoder::getBinary() {
    static constexpr Encoder binary;
    return &binary;
}

}  // namespace Basix
