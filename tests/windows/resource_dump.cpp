// Prints the resources of a built plug-in library so that run.sh can compare
// them with the layout it spells out itself. Windows only.
//
// Usage: tracewell-resource-dump PATH\Tracewell.8li
// Output, one item a line:
//   PIPL <hex>                       (raw bytes, US English resource 16000)
//   AETE <hex>
//   STRING <id> <text>               (US English string table)
//   VERSION fixed <file> <product> <file type>
//   VERSION translation <language> <code page>
//   VERSION <name>=<value>           (StringFileInfo\040904B0)
// A resource that is missing prints "<item> missing" and makes the exit code 1.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const WORD usEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
int missing = 0;

void dumpCustom(HMODULE module, const char* type) {
    HRSRC found = FindResourceExA(module, type, MAKEINTRESOURCEA(16000), usEnglish);
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) {
        std::printf("%s missing\n", type);
        ++missing;
        return;
    }
    const DWORD size = SizeofResource(module, found);
    std::printf("%s ", type);
    for (DWORD i = 0; i < size; ++i) std::printf("%02x", static_cast<const unsigned char*>(bytes)[i]);
    std::printf("\n");
}

void dumpString(HMODULE module, UINT id) {
    // Strings live in blocks of sixteen; the block must be the US English one.
    const bool english =
        FindResourceExA(module, RT_STRING, MAKEINTRESOURCEA(id / 16 + 1), usEnglish) != nullptr;
    char text[512] = {};
    if (!english || LoadStringA(module, id, text, sizeof text) <= 0) {
        std::printf("STRING %u missing\n", id);
        ++missing;
        return;
    }
    std::printf("STRING %u %s\n", id, text);
}

void dumpVersion(HMODULE module, const char* path) {
    if (FindResourceExA(module, RT_VERSION, MAKEINTRESOURCEA(1), usEnglish) == nullptr) {
        std::printf("VERSION missing\n");
        ++missing;
        return;
    }
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    std::vector<char> info(size);
    if (size == 0 || !GetFileVersionInfoA(path, 0, size, info.data())) {
        std::printf("VERSION missing\n");
        ++missing;
        return;
    }
    void* value = nullptr;
    UINT length = 0;
    if (VerQueryValueA(info.data(), "\\", &value, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
        std::printf("VERSION fixed %u.%u.%u.%u %u.%u.%u.%u %lu\n",
                    HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                    HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS),
                    HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
                    HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS),
                    static_cast<unsigned long>(fixed->dwFileType));
    } else {
        std::printf("VERSION fixed missing\n");
        ++missing;
    }
    if (VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", &value, &length) && length >= 4) {
        const auto* pair = static_cast<const WORD*>(value);
        std::printf("VERSION translation %04x %04x\n", pair[0], pair[1]);
    } else {
        std::printf("VERSION translation missing\n");
        ++missing;
    }
    for (const char* name : {"CompanyName", "FileDescription", "FileVersion", "InternalName",
                             "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion"}) {
        const std::string query = std::string("\\StringFileInfo\\040904B0\\") + name;
        if (VerQueryValueA(info.data(), query.c_str(), &value, &length) && length > 0) {
            std::printf("VERSION %s=%s\n", name, static_cast<const char*>(value));
        } else {
            std::printf("VERSION %s missing\n", name);
            ++missing;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tracewell-resource-dump LIBRARY\n");
        return 2;
    }
    HMODULE module = LoadLibraryA(argv[1]);
    if (module == nullptr) {
        std::fprintf(stderr, "cannot load %s (error %lu)\n", argv[1], GetLastError());
        return 2;
    }
    dumpCustom(module, "PIPL");
    dumpCustom(module, "AETE");
    dumpString(module, 16011);
    dumpString(module, 16012);
    dumpVersion(module, argv[1]);
    FreeLibrary(module);
    return missing == 0 ? 0 : 1;
}
