// Errors at the COM edge. Inside, failures are vesk::Error; a COM method hands
// them out as a failed HRESULT with error info, and a failed HRESULT coming in
// becomes a vesk::Error again.
//   error number n (1..65535)  <->  0x800A0000 | n  (FACILITY_CONTROL)
//   "class not registered" (CO_E_CLASSSTRING, REGDB_E_CLASSNOTREG)  ->  429
//   any other failed HRESULT   <->  the HRESULT's own value as the number
#pragma once
#include <windows.h>
#include <ole2.h>

#include <new>
#include <stdexcept>

#include "runtime/error.h"

namespace vesk::com {

HRESULT hresultFromNumber(int32_t number);
int32_t numberFromHresult(HRESULT hr);

// Sets the thread's error info from `error` and returns its HRESULT.
HRESULT fail(const Error& error);
// Clears the thread's error info, so a later failure without its own info
// cannot be read with a stale one.
void clearErrorInfo();

// The Error for a failed HRESULT, with the thread's error info when present.
Error errorFromHresult(HRESULT hr, TextView source = u"vesk");
// A failure handed out by IDispatch::Invoke itself: `exception`, when given,
// carries the error's source and description and `hr`; returns
// DISP_E_EXCEPTION.
HRESULT dispatchException(const Error& error, HRESULT hr, EXCEPINFO* exception);
// What `exception` says after IDispatch::Invoke returned DISP_E_EXCEPTION:
// a deferred exception is filled in first, its texts are taken (and freed),
// and the number comes from scode, or from wCode where scode is 0. scode
// stays readable in `exception`.
Error takeException(EXCEPINFO& exception);
// Throws errorFromHresult(hr) when hr failed.
void check(HRESULT hr, TextView source = u"vesk");

// Runs a COM method's body: success clears the error info, every failure
// becomes a failed HRESULT with error info.
template <class F>
HRESULT comEdge(F&& body) noexcept {
  try {
    body();
    clearErrorInfo();
    return S_OK;
  } catch (const Error& e) {
    return fail(e);
  } catch (const std::bad_alloc&) {
    return fail(standardError(errors::OutOfMemory));
  } catch (const std::exception& e) {
    return fail(Error(int32_t(E_FAIL), fromUtf8(e.what())));
  } catch (...) {
    return fail(Error(int32_t(E_UNEXPECTED), u"Unexpected failure"));
  }
}

// Calls an outside object: clears the error info first, throws on failure.
template <class F>
void call(F&& invocation, TextView source = u"vesk") {
  clearErrorInfo();
  check(invocation(), source);
}

}  // namespace vesk::com
