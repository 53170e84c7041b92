// Making a program the Windows shell, for this user or for the machine, and
// telling the user how it went. Portable: the registry, system.ini, the OS
// version and the boxes come through InstallPlatform, so every path runs
// natively against a fake.
#pragma once
#include <cstdint>
#include <memory>

#include "runtime/text.h"

namespace vesk {

enum class RegistryRoot { LocalMachine, CurrentUser };

// A registry key opened for writing; it is closed when released.
class RegistryKey {
 public:
  virtual ~RegistryKey() = default;
  // REG_SZ: the text in the ANSI code page with its NUL. True when written.
  virtual bool SetText(const Text& value, const Text& data) = 0;
  // REG_DWORD. True when written.
  virtual bool SetNumber(const Text& value, uint32_t data) = 0;
};

// Message-box flags and answers as Windows numbers them.
namespace box {
constexpr int32_t Ok = 0;
constexpr int32_t OkCritical = 16;
constexpr int32_t YesNoQuestion = 36;
constexpr int32_t Yes = 6;
}  // namespace box

constexpr int32_t PlatformWindowsNT = 2;  // VER_PLATFORM_WIN32_NT

class InstallPlatform {
 public:
  virtual ~InstallPlatform() = default;
  // Reads the OS version; false unless the call succeeded, and then
  // `platformId` is the version record's platform.
  virtual bool ReadVersion(int32_t& platformId) = 0;
  // Opens an existing key for writing (never creates one); null when it
  // cannot be opened.
  virtual std::unique_ptr<RegistryKey> OpenKey(RegistryRoot root, const Text& path) = 0;
  // The Windows directory, without a trailing "\"; empty when unknown.
  virtual Text WindowsDirectory() = 0;
  // One entry of an ini file: true when written.
  virtual bool WriteIniEntry(const Text& section, const Text& key, const Text& value, const Text& file) = 0;
  // A modal box; the button pressed.
  virtual int32_t ShowBox(const Text& text, int32_t flags, const Text& title) = 0;
};

// Registers `exe` as the shell and shows the outcome; `name` appears only in
// the boxes. Raises nothing.
void InstallShell(InstallPlatform& platform, const Text& name, const Text& exe);

}  // namespace vesk
