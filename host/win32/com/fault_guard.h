// Calls into modules the host does not control (plug-ins, the settings
// module) are contained: an exception that leaves one (a hardware fault, a
// code of the module's own, a breakpoint, a C++ exception thrown across the
// COM boundary, a stack overflow) ends that call as a failure instead of
// ending the shell, or leaving it answering nobody. Only the informational
// codes, which a debugger is meant to see and continue (debug print, thread
// name), pass on untouched.
//
// i686 mingw has no __try. Each call runs inside a frame-based handler that
// is linked onto the thread's exception chain (FS:[0]) for the call's
// duration. The handler sees an exception only after every handler of the
// called code declined it, unwinds the frames beneath it (RtlUnwind, so their
// own unwind handlers run) and resumes at a fixed point of the guarded routine
// with its saved stack, registers and floating-point control (x87 control
// word and MXCSR). After a stack overflow the thread's guard page is set again,
// so the next overflow is caught as well.
#pragma once
#include <windows.h>

#include <cstdint>
#include <type_traits>

#include "contracts/com/errors.h"
#include "runtime/error.h"
#include "runtime/nesting.h"

namespace vesk {

// The exception that ended a contained call, if one did.
struct Fault {
  bool caught = false;
  uint32_t code = 0;
  uintptr_t address = 0;
};

namespace detail {
using ContainedThunk = HRESULT (*)(void* invocation);
HRESULT runContained(ContainedThunk thunk, void* invocation, Fault& fault);
}  // namespace detail

// Runs `invocation`, a raw call that returns an HRESULT and throws nothing,
// inside the handler. `fault` tells whether an exception ended it.
template <class F>
HRESULT callContained(F& invocation, Fault& fault) {
  static_assert(std::is_same_v<decltype(invocation()), HRESULT>, "a raw COM call");
  auto thunk = [](void* p) noexcept -> HRESULT { return (*static_cast<F*>(p))(); };
  return detail::runContained(thunk, &invocation, fault);
}

// The failure a contained exception becomes: its code as the number, and a
// description that names who crashed and in which operation.
Error crashError(TextView who, TextView operation, const Fault& fault);

// Calls outside code from the host's thread and returns its HRESULT, with an
// exception inside it thrown as crashError(who, operation). An unwind past
// host frames that were re-entered from the call skips their destructors: the
// host's re-entry depth goes back to where the call began.
template <class F>
HRESULT callGuarded(F&& invocation, TextView who, TextView operation) {
  Fault fault;
  const int depth = reentryDepth;
  const HRESULT hr = callContained(invocation, fault);
  if (fault.caught) {
    reentryDepth = depth;
    throw crashError(who, operation, fault);
  }
  return hr;
}

// Calls an outside object as com::call does (error info cleared first, a
// failure thrown as Error), contained as callGuarded.
template <class F>
void callOutside(F&& invocation, TextView who, TextView operation, TextView source) {
  com::clearErrorInfo();
  com::check(callGuarded(invocation, who, operation), source);
}

// Releases an outside object; an exception inside its Release is contained
// and the object abandoned.
void releaseContained(IUnknown* object);

}  // namespace vesk
