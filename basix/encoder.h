// How Basix::String reads 8-bit text. Without an encoder it is the default
// encoding, UTF-8: valid sequences become their code points (a surrogate pair
// above U+FFFF), and each byte that is not part of a valid sequence becomes
// the unit of the same value (0x80..0xFF), so no byte is ever lost. Text is
// always encoded as UTF-8, an unpaired surrogate as U+FFFD. ASCII passes
// unchanged both ways.
#pragma once

namespace Basix {

class Encoder {
public:
    // One unit per byte, of the same value (0..255): raw data read as text.
    static const Encoder* getBinary();

private:
    constexpr Encoder() = default;
};

}  // namespace Basix
