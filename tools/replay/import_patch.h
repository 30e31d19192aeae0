// Windows only: points one import of a loaded library at another function,
// in that library's import address table alone. The library's file, other
// modules and the process's own imports are left as they are.
#pragma once

#include <string>

#include <windows.h>

namespace replay {

// Replaces the address `module` calls for `function` of `dll` (its name in
// any case) with `replacement`; the page's protection is put back after the
// write. False, with `error` saying why, when the library imports no such
// function by name or the table cannot be written.
bool patchImport(HMODULE module, const char* dll, const char* function, void* replacement, std::string& error);

}  // namespace replay
