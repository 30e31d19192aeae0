#include "sysio/utf16.h"

#include "basix/utf8.h"

namespace sysio {

std::optional<std::u16string> utf16Of(std::string_view text) {
    std::u16string units;
    Basix::utf8::decodeAppend(units, text.data(), text.size());
    // Valid UTF-8 comes back byte for byte; a byte the decoder took as a unit
    // of its own comes back as two bytes, so any such byte shows here.
    std::string again(Basix::utf8::encodedLength(units.data(), units.size()), '\0');
    Basix::utf8::encodeInto(again.data(), units.data(), units.size());
    if (again != text) return std::nullopt;
    return units;
}

std::optional<std::string> utf8Of(std::u16string_view units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit < 0xD800 || unit > 0xDFFF) continue;
        if (unit > 0xDBFF || i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
            return std::nullopt;
        ++i;
    }
    std::string text(Basix::utf8::encodedLength(units.data(), units.size()), '\0');
    Basix::utf8::encodeInto(text.data(), units.data(), units.size());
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
