#include "sysio/utf16.h"

#include "basix/utf8.h"

namespace sysio {

std::optional<std::u16string> utf16Of(std::string_view text) {
    std::u16string units = Basix::utf8::decode(text);
    // Valid UTF-8 comes back byte for byte; a byte the decoder took as a unit
    // of its own comes back as two bytes, so any such byte shows here.
    std::string again;
    Basix::utf8::encodeAppend(again, units);
    if (again != text) return std::nullopt;
    return units;
}

std::optional<std::string> utf8Of(std::u16string_view units) {
    if (!Basix::utf8::surrogatesPaired(units)) return std::nullopt;
    std::string text;
    Basix::utf8::encodeAppend(text, units);
    return text;
}

#ifdef _WIN32
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

std::optional<std::wstring> wideOf(std::string_view text) {
    const std::optional<std::u16string> units = utf16Of(text);
    if (!units) return std::nullopt;
    return std::wstring(units->begin(), units->end());
}

std::optional<std::string> utf8Of(std::wstring_view units) {
    return utf8Of(std::u16string(units.begin(), units.end()));
}
#endif

}  // namespace sysio
