// The Windows load entry. All set-up waits for PluginMain's start-up, so the
// loader lock is never held while we talk to the host.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    // No per-thread state to keep: spare the host the attach and detach calls.
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
    return TRUE;
}
