// The one header through which every binary of the project sees library
// "vesk": interfaces, class and library identifiers, and the identifiers of the
// earlier interface versions (which the library carries only as aliases).
#pragma once
#include <windows.h>
#include <ole2.h>
#include <olectl.h>

// The enumeration's members carry the names of the registration exports that
// every COM DLL declares; in C++ they are reached under other names. The
// type library keeps the real names.
#define DllRegisterServer REGISTER_FUNCTIONS_DllRegisterServer
#define DllUnRegisterServer REGISTER_FUNCTIONS_DllUnRegisterServer
#include "vesk_h.h"
#undef DllRegisterServer
#undef DllUnRegisterServer

// The generated header declares the coclass names (CServer, IBasePlugin,
// ISettings) as global types: the implementing C++ classes live in namespace
// vesk.
namespace vesk::contract {

// The earlier versions of _CServer, oldest first, then _ISettings 1.0.
inline constexpr IID IID_CServer_v0 = {0xC4C456BC, 0x6DCC, 0x4A2D, {0x81, 0xD9, 0x7C, 0x7A, 0x52, 0x4A, 0x7F, 0xEB}};
inline constexpr IID IID_CServer_v1 = {0xB780778F, 0xD4B5, 0x4884, {0x94, 0xB0, 0xCD, 0x48, 0x08, 0xC7, 0xB8, 0x6C}};
inline constexpr IID IID_CServer_v2 = {0x0E9B4A80, 0xDC30, 0x4095, {0x85, 0x35, 0x01, 0x72, 0xF3, 0x8D, 0x72, 0x43}};
inline constexpr IID IID_CServer_v3 = {0x896111B9, 0x5A95, 0x4DB7, {0xA7, 0x5D, 0x07, 0xA4, 0xFF, 0xEF, 0x21, 0xA8}};
inline constexpr IID IID_CServer_v4 = {0xE7F0B9F7, 0xEB92, 0x42F1, {0xA4, 0x9F, 0xDC, 0xFC, 0x0D, 0x29, 0x1B, 0x9A}};
inline constexpr IID IID_ISettings_v0 = {0xD1803DF6, 0x69FD, 0x4863, {0xBA, 0x5D, 0xB5, 0x22, 0x90, 0x6D, 0x61, 0xB9}};

// The library other processes build their proxies from (TYPELIB 2 of
// vesk.exe): the same interfaces, functions in table order.
inline constexpr GUID LIBID_vesk_marshaling = {0xFCED6FCA, 0x9319, 0x4839, {0x90, 0x84, 0x52, 0xE4, 0x48, 0x05, 0xA1, 0xDD}};

// Library "vesk" 1.5; registered with locale 0.
constexpr WORD LibraryMajor = 1;
constexpr WORD LibraryMinor = 5;

// The programmatic identifiers: library name, ".", class name.
inline constexpr const wchar_t* ProgIdCServer = L"vesk.CServer";
inline constexpr const wchar_t* ProgIdIBasePlugin = L"vesk.IBasePlugin";
inline constexpr const wchar_t* ProgIdISettings = L"vesk.ISettings";

// The mutex the running shell holds (no "Local\" prefix: 9x knows none);
// other programs may open it to learn whether a shell runs.
inline constexpr const char* SingleInstanceMutex = "vesk.shell.single-instance";

constexpr REGISTER_FUNCTIONS RegisterServer = REGISTER_FUNCTIONS_DllRegisterServer;
constexpr REGISTER_FUNCTIONS UnregisterServer = REGISTER_FUNCTIONS_DllUnRegisterServer;

}  // namespace vesk::contract
