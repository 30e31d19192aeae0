// Raw data values: a length read, then the bytes, one text unit per byte.
#pragma once

#include <cstdint>
#include <vector>

#include "basix/encoder.h"
#include "basix/string.h"
#include "hostapi/types.h"
#include "hostdata/host_result.h"

// `readLength(int32_t*)` and `readData(void*)` make the two host calls of the
// descriptor or the list. A length below 1 gives the empty text without
// asking for the bytes.
template <class ReadLength, class ReadData>
void readRawData(ReadLength readLength, ReadData readData, Basix::String& bytes) {
    int32_t length = 0;
    HostResult measured = readLength(&length);
    if (measured != 0) checkHostResult(measured);
    if (length < 1) {
        bytes.clear();
        return;
    }
    // Exactly the reported size, zero-filled so that a failed fill decodes to
    // zero bytes rather than to whatever the heap held.
    std::vector<uint8_t> buffer(static_cast<std::size_t>(length));
    HostResult filled = readData(static_cast<void*>(buffer.data()));
    if (filled != 0) checkHostResult(filled);
    bytes.decode(reinterpret_cast<const char*>(buffer.data()), length, Basix::Encoder::getBinary());
}
