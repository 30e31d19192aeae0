/*
 * Redirects one function that a loaded Windows module imports from a DLL, by overwriting its entry
 * in that module's import address table in memory. patchImport checks the headers, looks for the
 * DLL's descriptor, then for the function by name, and changes the first match. Other modules keep
 * their own tables, and an address the module has already copied elsewhere stays as it was.
 */
#include "tools/replay/import_patch.h"

#include <cstring>

namespace replay {

namespace {

// DLL names are compared without regard to case, since import tables spell them variously;
// function names must match exactly.
bool sameName(const char* a, const char* b) { return lstrcmpiA(a, b) == 0; }

// The offsets count from the module's load address, so this holds for an image the loader has
// mapped, not for a file's raw bytes.
template <class T>
T* at(HMODULE module, DWORD offset) {
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + offset);
}

}  // namespace

// The replacement must have the function's signature and calling convention, and stay in memory as
// long as the module may call it.
bool patchImport(HMODULE module, const char* dll, const char* function, void* replacement, std::string& error) {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    if (!module || dos->e_magic != IMAGE_DOS_SIGNATURE) {
        error = "it is not a loaded library";
        return false;
    }
    const auto* nt = at<const IMAGE_NT_HEADERS>(module, DWORD(dos->e_lfanew));
    // The magic number separates 32-bit from 64-bit images, whose table entries differ in size.
    if (nt->Signature != IMAGE_NT_SIGNATURE || nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC) {
        error = "its headers are not those of a library for this system";
        return false;
    }
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    const std::string wanted = std::string(function) + " of " + dll;
    if (imports.VirtualAddress == 0 || imports.Size == 0) {
        error = "it imports nothing, so not " + wanted;
        return false;
    }
    for (auto* entry = at<const IMAGE_IMPORT_DESCRIPTOR>(module, imports.VirtualAddress); entry->Name != 0; ++entry) {
        if (!sameName(at<const char>(module, entry->Name), dll)) continue;
        // The names stand in the lookup table; the loader wrote the addresses
        // into the address table beside it, entry for entry. Without a lookup
        // table the names are gone, and so is the way to tell the entries apart.
        if (entry->OriginalFirstThunk == 0) continue;
        auto* names = at<const IMAGE_THUNK_DATA>(module, entry->OriginalFirstThunk);
        auto* addresses = at<IMAGE_THUNK_DATA>(module, entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            // An entry imported by ordinal holds a number where the others hold the offset of a
            // name, so it must be skipped before that offset is followed.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = at<const IMAGE_IMPORT_BY_NAME>(module, DWORD(names->u1.AddressOfData));
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
            void* slot = &addresses->u1.Function;
            DWORD previous = 0;
            if (!VirtualProtect(slot, sizeof addresses->u1.Function, PAGE_READWRITE, &previous)) {
                error = "its import table cannot be written (error " + std::to_string(GetLastError()) + ")";
                return false;
            }
            addresses->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            DWORD ignored = 0;
            // The page gets its former protection back once the address is written.
            VirtualProtect(slot, sizeof addresses->u1.Function, previous, &ignored);
            FlushInstructionCache(GetCurrentProcess(), slot, sizeof addresses->u1.Function);
            return true;
        }
    }
    error = "it does not import " + wanted;
    return false;
}

}  // namespace replay
