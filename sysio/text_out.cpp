/*
 * Text bound for a Windows console goes to it directly as UTF-16, and all other text goes through
 * the C stream as bytes.
 */
#include "sysio/text_out.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "sysio/utf16.h"
#endif

namespace sysio {

void standardStreamsAsBytes() {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

void writeText(std::FILE* stream, const std::string& text) {
#ifdef _WIN32
    HANDLE console = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode fails for a file or a pipe, which is how redirected output is told from a
    // console.
    if ((stream == stdout || stream == stderr) && console != INVALID_HANDLE_VALUE && console &&
        GetConsoleMode(console, &mode)) {
        if (const std::optional<std::wstring> wide = wideOf(text)) {
            std::fflush(stream);  // what printf holds goes first
            DWORD written = 0;
            if (WriteConsoleW(console, wide->data(), DWORD(wide->size()), &written, nullptr)) return;
        }
    }
#endif
    // Also reached on Windows when the text is not valid UTF-8 or the console write fails.
    std::fputs(text.c_str(), stream);
}

}  // namespace sysio
