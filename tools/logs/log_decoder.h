// The text of a log as the reader takes it: UTF-8 with CR LF line ends,
// whatever form an editor saved the file in (LF or CR alone or a mix of line
// ends, a UTF-8 byte-order mark, UTF-16 of either byte order, a code page).
// The file goes through a piece at a time; each of its line ends becomes
// one CR LF, so the lines of the text are the file's lines. What departs
// from the form the plug-in writes (ASCII, CR LF) is kept, for check.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "sysio/code_page.h"

namespace logs {

// Bytes the form the file is read in cannot take, at a line of the file.
struct DecodeError {
    uint64_t line = 0;
    std::string what;
};

class LogDecoder {
public:
    // `codePage` is for a file without a byte-order mark that is not UTF-16:
    // 0 or 65001 read it as UTF-8. Throws sysio::CodePageError.
    explicit LogDecoder(uint32_t codePage);

    // Takes the form from the file's first bytes (four, or the whole of a
    // shorter file); returns how many of them are a byte-order mark.
    std::size_t detect(std::string_view start);

    // Appends the text of `raw`, the next bytes of the file, to `out`; what
    // ends inside a character waits for the next bytes. Throws DecodeError.
    void feed(std::string_view raw, std::string& out);
    // At the end of the file. Throws DecodeError.
    void finish(std::string& out);

    // How the file's bytes depart from the plug-in's ASCII ("it is UTF-16,
    // little-endian, with a byte-order mark"), or empty.
    const std::string& encodingDeparture() const { return encodingDeparture_; }
    // The first line whose end is not CR LF (0: none so far), and its end.
    uint64_t otherLineEnd() const { return otherLineEnd_; }
    const char* otherLineEndName() const { return otherLineEndName_; }

private:
    enum class Form { utf8, utf16Le, utf16Be, codePage };

    void normalise(std::string_view text, std::string& out);
    void decodeUtf16(std::string_view raw, std::string& out);
    void lineEnd(const char* name);

    uint32_t codePage_;
    Form form_ = Form::utf8;
    std::unique_ptr<sysio::CodePageDecoder> codePageDecoder_;
    std::string carry_;    // bytes of a character cut off at the end of a piece
    std::string decoded_;  // a piece in UTF-8, before its line ends are made CR LF
    bool pendingCr_ = false;
    uint64_t lines_ = 0;  // line ends written
    std::string encodingDeparture_;
    uint64_t otherLineEnd_ = 0;
    const char* otherLineEndName_ = nullptr;
};

}  // namespace logs
