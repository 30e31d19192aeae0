// Build-time tool: writes the plug-in property list (pipl.bin) and the
// scripting terminology (aete.bin) that tracewell.rc links into the Windows
// library. It runs on the build machine, so it uses nothing but the standard
// library and our own four-character-code helper.
//
// Usage: tracewell-resgen OUTPUT_DIR
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "hostapi/types.h"

namespace {

// Little-endian bytes, as the host reads them on x86-64.
struct Bytes {
    std::vector<uint8_t> data;

    Bytes& u8(uint8_t v) {
        data.push_back(v);
        return *this;
    }
    Bytes& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    Bytes& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    // A code is an integer to the host, so its characters land in reverse order.
    Bytes& code(const char (&text)[5]) { return u32(fourCharCode(text)); }
    // One length byte, then the characters.
    Bytes& pascal(std::string_view text) {
        u8(uint8_t(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    Bytes& zeroEnded(std::string_view text) {
        data.insert(data.end(), text.begin(), text.end());
        return u8(0);
    }
    Bytes& append(const Bytes& other) {
        data.insert(data.end(), other.data.begin(), other.data.end());
        return *this;
    }
};

constexpr uint16_t terminologyId = 16000;
constexpr char scopeName[] = "CorvaneTracewell Tracewell";

// Vendor, key, id 0, then the data padded with zeros to a multiple of four;
// the length field counts the padding.
Bytes property(const char (&vendor)[5], const char (&key)[5], Bytes value) {
    while (value.data.size() % 4 != 0) value.u8(0);
    Bytes out;
    out.code(vendor).code(key).u32(0).u32(uint32_t(value.data.size()));
    return out.append(value);
}

Bytes propertyList() {
    std::vector<Bytes> properties;
    properties.push_back(property("8BIM", "kind", Bytes().code("8LIZ")));
    properties.push_back(property("8BIM", "name", Bytes().pascal("Tracewell...")));
    properties.push_back(property("8BIM", "catg", Bytes().pascal("**Hidden**")));
    properties.push_back(property("8BIM", "vers", Bytes().u32(0x00010000)));
    properties.push_back(property("8BIM", "cmpt", Bytes().u32(1).zeroEnded("Tracewell")));
    properties.push_back(property("8BIM", "8664", Bytes().zeroEnded("PluginMain")));
    properties.push_back(property("8BIM", "hstm",
                                  Bytes()
                                      .u32(0)
                                      .code("crTw")
                                      .code("dJsc")
                                      .u16(terminologyId)
                                      .zeroEnded(scopeName)));
    properties.push_back(property("8BIM", "prst", Bytes().u32(1)));  // stay loaded
    properties.push_back(property("CRVN", "AcpM", Bytes().u32(1)));

    Bytes out;
    out.u16(1).u32(0).u32(uint32_t(properties.size()));
    for (const Bytes& p : properties) out.append(p);
    return out;
}

// Packed: no alignment anywhere.
Bytes terminology() {
    Bytes out;
    out.u16(1).u8(1).u8(0).u16(0).u16(0).u16(1);  // reserved, version 1.0, language, script, one suite

    out.pascal("CorvaneTracewell")
        .pascal("Records every host event as replayable scripts.")
        .code("crTw")
        .u16(1)   // level
        .u16(1)   // version
        .u16(1);  // one event

    out.pascal("Tracewell")
        .pascal("Writes JavaScript and VBScript replay blocks for host events.")
        .code("crTw")
        .code("dJsc")
        .code("null")  // reply
        .pascal("")
        .u16(0)
        .code("#ImR")  // direct parameter
        .pascal("")
        .u16(0xB000)
        .u16(0);  // no further parameters

    out.u16(0).u16(0).u16(0);  // classes, comparison operators, enumerations
    return out;
}

bool writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data.data()), std::streamsize(bytes.data.size()));
    file.close();
    if (!file) std::fprintf(stderr, "tracewell-resgen: cannot write %s\n", path.c_str());
    return bool(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tracewell-resgen OUTPUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const bool ok = writeFile(dir + "/pipl.bin", propertyList()) &&
                    writeFile(dir + "/aete.bin", terminology());
    return ok ? 0 : 1;
}
