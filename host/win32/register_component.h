// Registering an in-process COM module inside the host process: the module's own
// registration export runs on a worker thread that the host waits for, bounded.
#pragma once
#include <cstdint>

#include "runtime/text.h"

namespace vesk::win32 {

// Status numbers of CServer.RegisterComponent.
namespace registration {
constexpr int32_t Done = 0;
constexpr int32_t CannotLoad = -1;
constexpr int32_t NoExport = -2;
constexpr int32_t Failed = -3;  // the export overran the time limit, or never ran
constexpr uint32_t TimeLimitMs = 10000;
}  // namespace registration

// regFunction 1 runs "DllRegisterServer", 2 runs "DllUnregisterServer".
int32_t RegisterComponent(const Text& fileName, int32_t regFunction);

}  // namespace vesk::win32
