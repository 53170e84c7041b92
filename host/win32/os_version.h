// The process-wide OS version record.
#pragma once
#include <windows.h>

namespace vesk::win32 {
extern OSVERSIONINFOA VersionInfo;
// Fills VersionInfo afresh: true when GetVersionExA returned 1.
bool readVersionInfo();
}  // namespace vesk::win32
