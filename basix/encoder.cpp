#include "basix/encoder.h"

namespace Basix {

const Encoder* Encoder::getDefault() {
    static constexpr Encoder utf8{Kind::utf8};
    return &utf8;
}

const Encoder* Encoder::getBinary() {
    static constexpr Encoder binary{Kind::binary};
    return &binary;
}

}  // namespace Basix
