// 8-bit encodings between bytes and Basix::String's UTF-16 units.
#pragma once

namespace Basix {

class Encoder {
public:
    // The default 8-bit encoding: UTF-8. Decoding takes valid UTF-8 sequences;
    // each byte that is not part of a valid sequence becomes the unit of the same
    // value (0x80..0xFF). Encoding writes UTF-8; an unpaired surrogate becomes
    // U+FFFD. ASCII passes unchanged both ways.
    static const Encoder* getDefault();
    // One unit per byte, of the same value (0..255); encoding keeps the low byte.
    static const Encoder* getBinary();

    enum class Kind { utf8, binary };
    Kind kind() const { return kind_; }

private:
    explicit constexpr Encoder(Kind kind) : kind_(kind) {}
    Kind kind_;
};

}  // namespace Basix
