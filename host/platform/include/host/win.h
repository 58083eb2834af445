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
struct HT_Dialog_Resources;
struct HT_Resource_Table {
    const HT_String_Resource* strings;
    std::size_t string_count;
    const HT_Dialog_Resources* dialogs;  // dialog templates, read by the dialog framework; may be null
};
using HT_Module_Attach_Fn = bool (*)(HMODULE self);
using HT_Module_Detach_Fn = void (*)();
using HT_Resources_Fn = const HT_Resource_Table* (*)();

// --- Dialog templates -------------------------------------------------------------------------
// A dialog as a module's resources describe it. Positions and sizes are dialog units: a quarter
// of the template font's average character width across, an eighth of its height down. The
// dialog's size is that of its client area. Controls are listed in template order, which is also
// the tab order and the order of the groups that WS_GROUP starts.
enum class HT_Dialog_Control_Kind : std::uint8_t {
    push_button,
    default_push_button,
    check_box,
    radio_button,
    group_box,
    static_text,
    edit,
    up_down,
    drop_down_list,
};

// Window styles (dialogs and controls).
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_GROUP = 0x00020000;   // starts a group (radio groups, arrow-key groups)
constexpr DWORD WS_TABSTOP = 0x00010000; // reached with the Tab key
// Dialog styles.
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_CONTEXTHELP = 0x2000;  // the caption's help button
// Button styles.
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;  // toggles itself when clicked
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;  // checks itself and unchecks its group
// Edit styles.
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
// Up-down styles.
constexpr DWORD UDS_SETBUDDYINT = 0x0002;  // writes its position into the buddy as a whole number
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;   // sits at the buddy's right edge, the buddy narrowed
constexpr DWORD UDS_AUTOBUDDY = 0x0010;    // the preceding control is its buddy
constexpr DWORD UDS_ARROWKEYS = 0x0020;    // the arrow keys in the buddy step it
// Combo box styles.
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;

struct HT_Dialog_Control {
    UINT id;
    HT_Dialog_Control_Kind kind;
    const char16_t* caption;  // "&" marks the mnemonic; null: none
    short x, y, cx, cy;       // for drop-down lists cy is the height of the opened list
    DWORD style;
};

struct HT_Dialog_Template {
    UINT id;
    UINT language;  // 1041: Japanese
    short cx, cy;
    DWORD style;
    const char16_t* caption;
    const char16_t* font_name;
    int font_points;
    const HT_Dialog_Control* controls;
    std::size_t control_count;
};

struct HT_Dialog_Resources {
    const HT_Dialog_Template* templates;
    std::size_t count;
};

// The dialog template `id` among a module's resources (null: the running program), or null.
const HT_Dialog_Template* HT_Find_Dialog_Template(HINSTANCE module, UINT id);

// --- Version information ----------------------------------------------------------------------
// A module's version information lives in its file, as on the module's home platform: the ELF
// section ".ht_version" holds one HT_Version_Resource, which a module declares with
// HT_VERSION_RESOURCE. It is read from the file by path (loaded or not), so a program that links
// a module's code statically carries that code's version information as its own.
struct HT_Version_Resource {
    static constexpr std::size_t max_translations = 8;
    char signature[8];  // HT_Version_Signature
    std::uint32_t translation_count;
    // Each entry: language in the low 16 bits, code page in the high 16 bits (0x04B00409 is US
    // English with the Unicode code page).
    std::uint32_t translations[max_translations];
};
inline constexpr char HT_Version_Signature[8] = "HTVER01";
// A version resource with the given translation list (at most max_translations entries).
template <std::size_t N>
constexpr HT_Version_Resource HT_Make_Version_Resource(const std::uint32_t (&translations)[N]) {
    static_assert(N <= HT_Version_Resource::max_translations);
    HT_Version_Resource resource{};
    for (std::size_t i = 0; i < sizeof resource.signature; ++i) resource.signature[i] = HT_Version_Signature[i];
    resource.translation_count = N;
    for (std::size_t i = 0; i < N; ++i) resource.translations[i] = translations[i];
    return resource;
}
#define HT_VERSION_RESOURCE [[gnu::used, gnu::section(".ht_version")]]

constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;

// The bytes of a file's version information, or 0 (last error ERROR_RESOURCE_DATA_NOT_FOUND)
// when the file carries none; `handle` is set to 0.
DWORD GetFileVersionInfoSizeW(const char16_t* path, DWORD* handle);
// Copies the file's version information into `data` (`size` bytes, at least the size above).
BOOL GetFileVersionInfoW(const char16_t* path, DWORD handle, DWORD size, void* data);
// A value of version information read above. Knows u"\\VarFileInfo\\Translation": the
// translation list, `length` in bytes (4 per entry). False for anything else.
BOOL VerQueryValueW(const void* block, const char16_t* sub_block, void** buffer, UINT* length);
