#pragma once
// The few system calls of the module's home platform that the driver uses, on this platform:
// modules are shared objects, a module's resources are a table it exports, message boxes go to
// a window when one is set up and to standard error otherwise.

#include <cstddef>
#include <cstdint>
#include <string>

struct HT_Module;
using HMODULE = HT_Module*;
using HINSTANCE = HT_Module*;
using HWND = void*;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using BOOL = int;

constexpr UINT CP_ACP = 0;   // the system's ANSI code page; code page 1252 on this platform
constexpr UINT CP_1252 = 1252;
constexpr UINT MB_OK = 0;
constexpr int IDOK = 1;
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_DLL_INIT_FAILED = 1114;

// Loads a module by path and runs its start-up; answers null when the file cannot be loaded
// or its start-up refuses (GetLastError and HT_Module_Load_Error tell why).
HMODULE LoadLibraryW(const char16_t* path);
BOOL FreeLibrary(HMODULE module);
void* GetProcAddress(HMODULE module, const char* name);
// Full path of a loaded module (null: the running program). Answers the length copied; when
// the buffer is too small the path is cut, the answer is `size` and the last error is
// ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameW(HMODULE module, char16_t* buffer, DWORD size);
// The module that contains `address` (a function or object of that module), or null.
HMODULE HT_Module_Of_Address(const void* address);
DWORD GetLastError();
void SetLastError(DWORD code);
// The loader's own words for the last failed LoadLibraryW.
std::string HT_Module_Load_Error();

// String resources: copies string `id` of the module into the buffer, answers its length, or
// 0 when the module has no such string.
int LoadStringW(HINSTANCE module, UINT id, char16_t* buffer, int size);

int MessageBoxW(HWND owner, const char16_t* text, const char16_t* caption, UINT type);
// A window system installs its own message box here; without one, boxes print to stderr.
using HT_Message_Box_Handler = int (*)(HWND owner, const char16_t* text, const char16_t* caption, UINT type);
void HT_Set_Message_Box_Handler(HT_Message_Box_Handler handler);

// Wide text to a single-byte code page (1252, or CP_ACP which is 1252 here). `wide_count` -1
// means up to and including the terminator. With out_size 0 answers the bytes needed.
// Characters the code page cannot represent become `default_char` (or "?"), one byte per
// UTF-16 unit; `used_default` reports whether that happened. Answers 0 on failure.
int WideCharToMultiByte(UINT code_page, DWORD flags, const char16_t* wide, int wide_count, char* out, int out_size,
                        const char* default_char, BOOL* used_default);

// --- What a module exports so that this platform can load it ---------------------------------
// A module may export, with C linkage:
//   bool HT_Module_Attach(HMODULE self)    run once after loading; false refuses the module
//   void HT_Module_Detach()                run once before unloading (after a successful attach)
//   const HT_Resource_Table* HT_Resources() its resources
struct HT_String_Resource {
    UINT id;
    const char16_t* text;
};
struct HT_Resource_Table {
    const HT_String_Resource* strings;
    std::size_t string_count;
    const void* dialogs;  // dialog templates, read by the dialog framework
};
using HT_Module_Attach_Fn = bool (*)(HMODULE self);
using HT_Module_Detach_Fn = void (*)();
using HT_Resources_Fn = const HT_Resource_Table* (*)();
