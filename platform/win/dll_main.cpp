// The DLL's load and unload entry. It reports success for every notification and keeps
// nothing: the plug-in takes its instance handle from each call block's module reference.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD /*reason*/, LPVOID /*reserved*/) {
    return TRUE;
}
