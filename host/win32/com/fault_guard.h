// Calls into modules the host does not control (plug-ins, the settings
// module) are contained: an access violation or another hardware exception
// inside one ends that call as a failure instead of ending the shell.
//
// i686 mingw has no __try. Each call runs inside a frame-based handler that
// is linked onto the thread's exception chain (FS:[0]) for the call's
// duration. The handler sees a hardware exception only after every handler
// of the called code declined it, unwinds the frames beneath it (RtlUnwind,
// so their own unwind handlers run) and resumes at a fixed point of the
// guarded routine with its saved stack, registers and floating-point control
// (x87 control word and MXCSR).
#pragma once
#include <windows.h>

#include <cstdint>
#include <type_traits>

#include "contracts/com/errors.h"
#include "runtime/error.h"

namespace vesk {

// The hardware exception that ended a contained call; code 0 when none did.
struct Fault {
  uint32_t code = 0;
  uintptr_t address = 0;
};

namespace detail {
using ContainedThunk = HRESULT (*)(void* invocation);
HRESULT runContained(ContainedThunk thunk, void* invocation, Fault& fault);
}  // namespace detail

// Runs `invocation`, a raw call that returns an HRESULT and throws nothing,
// inside the handler. `fault` tells whether a hardware exception ended it.
template <class F>
HRESULT callContained(F& invocation, Fault& fault) {
  static_assert(std::is_same_v<decltype(invocation()), HRESULT>, "a raw COM call");
  auto thunk = [](void* p) noexcept -> HRESULT { return (*static_cast<F*>(p))(); };
  return detail::runContained(thunk, &invocation, fault);
}

// The failure a contained exception becomes: its code as the number, and a
// description that names who crashed and in which operation.
Error crashError(TextView who, TextView operation, const Fault& fault);

// Calls an outside object as com::call does (error info cleared first, a
// failure thrown as Error), with a hardware exception inside it thrown as
// crashError(who, operation).
template <class F>
void callOutside(F&& invocation, TextView who, TextView operation, TextView source) {
  com::clearErrorInfo();
  Fault fault;
  const HRESULT hr = callContained(invocation, fault);
  if (fault.code) throw crashError(who, operation, fault);
  com::check(hr, source);
}

// Releases an outside object; an exception inside its Release is contained
// and the object abandoned.
void releaseContained(IUnknown* object);

}  // namespace vesk
