/*
 * Translates failures between Error and HRESULT in both directions, with the texts travelling
 * beside the number. Outgoing, fail leaves them in the thread's error info, while
 * dispatchException puts them in the caller's EXCEPINFO. Incoming, errorFromHresult and
 * takeException collect them again, and check throws the result. Reading the thread's error info
 * also clears it, so a second read for the same failure finds no texts.
 */
#include "contracts/com/errors.h"

#include <oleauto.h>

#include <utility>

#include "contracts/com/holders.h"
#include "runtime/win32/wide_text.h"

namespace vesk::com {

namespace {
constexpr HRESULT ControlBase = HRESULT(0x800A0000);

Text systemMessage(HRESULT hr) {
  wchar_t* buffer = nullptr;
  // The system allocates the buffer, hence the cast of its address and the LocalFree below. No
  // insert arguments are passed, so placeholders such as %1 must stay unexpanded.
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, DWORD(hr), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  Text text;
  if (n && buffer) {
    text = fromWide(buffer, n);
    while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' ')) text.pop_back();
  }
  if (buffer) LocalFree(buffer);
  return text.empty() ? Text(u"Automation error") : text;
}
}  // namespace

// 429 gives 0x800A01AD; 0 and 65536 both give E_FAIL; a negative number is already a failed
// HRESULT and passes unchanged.
HRESULT hresultFromNumber(int32_t number) {
  if (number >= 1 && number <= 0xFFFF) return ControlBase | HRESULT(number);
  // A failure must never read as success: 0 and positive numbers beyond the
  // error range become a generic failure.
  if (number < 0) return HRESULT(number);
  return E_FAIL;
}

int32_t numberFromHresult(HRESULT hr) {
  // The low-word test keeps a bare 0x800A0000 from turning into number 0; it falls through and
  // keeps its own value.
  if (HRESULT(hr & 0xFFFF0000) == ControlBase && (hr & 0xFFFF) != 0) return int32_t(hr & 0xFFFF);
  if (hr == CO_E_CLASSSTRING || hr == REGDB_E_CLASSNOTREG) return errors::CantCreateObject;
  return int32_t(hr);
}

void clearErrorInfo() { SetErrorInfo(0, nullptr); }

HRESULT fail(const Error& error) {
  ComPtr<ICreateErrorInfo> create;
  if (SUCCEEDED(CreateErrorInfo(create.put()))) {
    Bstr description(error.description()), source(error.source());
    create->SetDescription(description.get());
    create->SetSource(source.get());
    create->SetGUID(GUID_NULL);
    if (auto info = create.query<IErrorInfo>(IID_IErrorInfo)) SetErrorInfo(0, info.get());
  }
  return hresultFromNumber(error.number());
}

Error errorFromHresult(HRESULT hr, TextView source) {
  const int32_t number = numberFromHresult(hr);
  Text description, from(source);
  IErrorInfo* raw = nullptr;
  // GetErrorInfo succeeds with S_FALSE when there is none, so SUCCEEDED would not do here. The
  // reference it returns is the caller's, hence adopt.
  if (GetErrorInfo(0, &raw) == S_OK && raw) {
    auto info = ComPtr<IErrorInfo>::adopt(raw);
    Bstr d, s;
    if (SUCCEEDED(info->GetDescription(d.put()))) description = d.text();
    // An empty source does not displace the one passed in.
    if (SUCCEEDED(info->GetSource(s.put())) && s.get() && SysStringLen(s.get())) from = s.text();
  }
  if (description.empty())
    description = number >= 1 && number <= 0xFFFF ? standardDescription(number) : systemMessage(hr);
  return Error(number, std::move(description), std::move(from));
}

HRESULT dispatchException(const Error& error, HRESULT hr, EXCEPINFO* exception) {
  if (exception) {
    *exception = EXCEPINFO{};
    exception->bstrSource = allocBstr(error.source());
    exception->bstrDescription = allocBstr(error.description());
    exception->scode = hr;
  }
  return DISP_E_EXCEPTION;
}

Error takeException(EXCEPINFO& exception) {
  // Runs before any field is read, because it may supply them all. The pointer is nulled first so
  // that it cannot run twice.
  if (auto fillIn = std::exchange(exception.pfnDeferredFillIn, nullptr)) fillIn(&exception);
  const Bstr description = Bstr::adopt(std::exchange(exception.bstrDescription, nullptr));
  const Bstr source = Bstr::adopt(std::exchange(exception.bstrSource, nullptr));
  const Bstr helpFile = Bstr::adopt(std::exchange(exception.bstrHelpFile, nullptr));  // freed unread
  // With scode 0, a wCode of 1004 becomes 0x800A03EC and then 1004 again; if both are 0 the result
  // is E_FAIL.
  const HRESULT hr = exception.scode ? exception.scode : hresultFromNumber(exception.wCode);
  const Text from = source.text();
  return Error(numberFromHresult(hr), description.text(), from.empty() ? Text(u"vesk") : from);
}

void check(HRESULT hr, TextView source) {
  if (FAILED(hr)) throw errorFromHresult(hr, source);
}

}  // namespace vesk::com
