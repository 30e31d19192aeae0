// A fresh desktop folder for one test: XDG_DESKTOP_DIR points at it while the
// test runs, and the folder is removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Creates a unique folder, points the process-wide XDG_DESKTOP_DIR at it, and undoes both on
// destruction, so an object must outlive the code that looks up the desktop. The log paths are
// only composed from the folder; no file exists until something writes it.
class TempDesktop {
public:
    TempDesktop() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tracewell-desktop-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer.
        folder_ = mkdtemp(pattern.data());
        setenv("XDG_DESKTOP_DIR", folder_.c_str(), 1);
    }
    ~TempDesktop() {
        unsetenv("XDG_DESKTOP_DIR");
        std::error_code ignored;
        // The error_code form reports failure without throwing from the destructor.
        std::filesystem::remove_all(folder_, ignored);
    }
    // A copy would remove the same folder a second time.
    TempDesktop(const TempDesktop&) = delete;
    TempDesktop& operator=(const TempDesktop&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path jsLog() const { return folder_ / "TracewellJS.log"; }
    std::filesystem::path vbLog() const { return folder_ / "TracewellVB.log"; }

    static std::string read(const std::filesystem::path& file) {
        // Binary mode keeps "\r\n" intact. A file that cannot be opened reads as empty.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void write(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }

private:
    std::filesystem::path folder_;
};

// Lines joined with the on-disk line end.
inline std::string crlf(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}
