// Text in a code page (a log an editor saved as "ANSI" or in another 8-bit
// encoding), decoded to UTF-8 a piece at a time, so that a file of any size
// goes through in bounded memory: iconv on POSIX, MultiByteToWideChar on
// Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sysio {

// The code page a name gives: "1252", "cp1252", "windows-1252" (any case),
// "utf-8"/"utf8" (65001); none for anything else.
std::optional<uint32_t> codePageNamed(std::string_view name);

class CodePageDecoder {
public:
    // Throws CodePageError when this system cannot decode `codePage`. UTF-8
    // (65001) needs no decoder: its text is taken as it is.
    explicit CodePageDecoder(uint32_t codePage);
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    uint32_t codePage() const { return codePage_; }

    struct Result {
        std::size_t taken = 0;  // bytes of `in` decoded; the rest starts a character cut off
        bool invalid = false;   // in[taken] starts a sequence the code page does not have
    };
    // Appends the UTF-8 of the longest run of whole characters at the start of
    // `in` to `out`.
    Result decode(std::string_view in, std::string& out);

private:
    uint32_t codePage_;
#ifdef _WIN32
    unsigned maxCharSize_ = 1;
#else
    void* iconv_ = nullptr;  // an iconv_t
#endif
};

struct CodePageError {
    std::string message;
};

}  // namespace sysio
