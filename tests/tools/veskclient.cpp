// veskclient: talks to the running host from another process.
//
//   veskclient <operation> [arguments...]
//   veskclient Execute "!quit"
//   veskclient GetKey vesk priority
//   veskclient LoadPlugin "" probe.dll
//   veskclient LoadedPlugins
//
// Creates vesk.CServer and calls the named operation of _CServer late-bound
// (IDispatch, so a failure's description crosses the process boundary too).
// The arguments are converted to the parameters' types as the type library
// gives them: texts, by-reference texts and integers, a variant (passed as
// text), REGISTER_FUNCTIONS (a number).
//
// Output (UTF-8, one item per line):
//   a text, number or truth value (True/False) result: the value
//   a text array: "<index>=<text>" per element, "null" for no array
//   the plug-in array: "<index>=<PluginName>", "<index>=nothing" for empty
//   every by-reference text the host changed: "<parameter>=<new text>"
//   a failure: "error <number> <description>"; exit code 1
//   no shell holds the single-instance mutex: "no vesk host is running"
// Exit codes: 0 success, 1 the operation failed, 2 no host is running or
// vesk.CServer could not be created, 3 usage (unknown operation, wrong number
// of arguments).
#include <cstdio>
#include <string>
#include <vector>

#include "contracts/com/errors.h"
#include "contracts/com/holders.h"
#include "contracts/com/type_info.h"
#include "contracts/vesk_contract.h"
#include "runtime/wide_text.h"

namespace vesk {
namespace {

using com::Bstr;
using com::ComPtr;
using com::toText;

void say(const Text& line) {
  const std::string bytes = toUtf8(line) + "\n";
  fwrite(bytes.data(), 1, bytes.size(), stdout);
}


int failure(const Error& e, int code) {
  say(u"error " + decimal(e.number()) + u" " + e.description());
  return code;
}

// The name of a plug-in object, read late-bound as any client would.
Text pluginName(IDispatch* plugin) {
  if (!plugin) return u"nothing";
  LPOLESTR names[] = {const_cast<LPOLESTR>(L"PluginName")};
  DISPID id = 0;
  if (FAILED(plugin->GetIDsOfNames(IID_NULL, names, 1, 0, &id))) return u"?";
  DISPPARAMS none{};
  com::Variant result;
  if (FAILED(plugin->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, result.get(), nullptr, nullptr)) ||
      result.get()->vt != VT_BSTR)
    return u"?";
  return toText(result.get()->bstrVal);
}

// `type`: the element type the variant names (an array that crossed the
// process boundary may no longer carry its own).
void printArray(SAFEARRAY* array, VARTYPE type) {
  if (!array) return say(u"null");
  SafeArrayGetVartype(array, &type);
  LONG lower = 0, upper = -1;
  SafeArrayGetLBound(array, 1, &lower);
  SafeArrayGetUBound(array, 1, &upper);
  for (LONG i = lower; i <= upper; ++i) {
    if (type == VT_BSTR) {
      Bstr item;
      SafeArrayGetElement(array, &i, item.put());
      say(decimal(i) + u"=" + item.text());
    } else if (type == VT_DISPATCH || type == VT_UNKNOWN) {
      IUnknown* item = nullptr;
      SafeArrayGetElement(array, &i, &item);
      ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(item);
      auto plugin = held.query<IDispatch>(IID_IDispatch);
      say(decimal(i) + u"=" + pluginName(plugin.get()));
    }
  }
}

void printResult(VARIANT& v) {
  if (v.vt & VT_ARRAY) return printArray(v.parray, VARTYPE(v.vt & VT_TYPEMASK));
  switch (v.vt) {
    case VT_EMPTY: return;
    case VT_BOOL: return say(v.boolVal ? u"True" : u"False");
    case VT_BSTR: return say(toText(v.bstrVal));
    default: {
      com::Variant text;
      if (SUCCEEDED(VariantChangeType(text.get(), &v, 0, VT_BSTR))) say(toText(text.get()->bstrVal));
    }
  }
}

int run(int argc, wchar_t** argv) {
  if (argc < 2) {
    say(u"usage: veskclient <operation> [arguments...]");
    return 3;
  }
  ITypeInfo* info = com::interfaceTypeInfo(IID__CServer);
  if (!info) return failure(Error(int32_t(TYPE_E_CANTLOADLIBRARY), u"no type library"), 3);
  LPOLESTR name[] = {argv[1]};
  MEMBERID id = 0;
  if (FAILED(info->GetIDsOfNames(name, 1, &id))) {
    say(u"unknown operation " + fromWide(argv[1]));
    return 3;
  }
  // The function's parameters, from the vtable view.
  TYPEATTR* attr = nullptr;
  info->GetTypeAttr(&attr);
  FUNCDESC* fd = nullptr;
  for (UINT i = 0; i < attr->cFuncs && !fd; ++i) {
    info->GetFuncDesc(i, &fd);
    if (fd->memid != id) {
      info->ReleaseFuncDesc(fd);
      fd = nullptr;
    }
  }
  info->ReleaseTypeAttr(attr);
  if (!fd) return 3;
  std::vector<BSTR> names(size_t(fd->cParams) + 1);
  UINT named = 0;
  info->GetNames(id, names.data(), UINT(names.size()), &named);

  const int given = argc - 2;
  int wanted = 0;
  for (SHORT p = 0; p < fd->cParams; ++p)
    if (!(fd->lprgelemdescParam[p].paramdesc.wParamFlags & PARAMFLAG_FRETVAL)) ++wanted;
  if (given != wanted) {
    say(u"usage: veskclient " + fromWide(argv[1]) + u" with " + decimal(wanted) + u" argument(s)");
    return 3;
  }

  // By-reference values live here while the call runs.
  std::vector<Bstr> texts(size_t(wanted) + 1);
  std::vector<LONG> numbers(size_t(wanted) + 1);
  std::vector<VARIANT> args(static_cast<size_t>(wanted));
  for (int p = 0; p < wanted; ++p) {
    const TYPEDESC& t = fd->lprgelemdescParam[p].tdesc;
    const Text value = fromWide(argv[2 + p]);
    VARIANT& a = args[size_t(wanted - 1 - p)];  // Invoke takes them last first
    VariantInit(&a);
    texts[size_t(p)] = Bstr(value);
    numbers[size_t(p)] = LONG(wcstol(argv[2 + p], nullptr, 0));
    if (t.vt == VT_PTR && t.lptdesc->vt == VT_BSTR) {
      a.vt = VT_BYREF | VT_BSTR;
      a.pbstrVal = texts[size_t(p)].inout();
    } else if (t.vt == VT_PTR && t.lptdesc->vt == VT_I4) {
      a.vt = VT_BYREF | VT_I4;
      a.plVal = &numbers[size_t(p)];
    } else if (t.vt == VT_USERDEFINED || t.vt == VT_I4) {
      a.vt = VT_I4;
      a.lVal = numbers[size_t(p)];
    } else {
      a.vt = VT_BSTR;
      a.bstrVal = texts[size_t(p)].get();
    }
  }

  // Only a running shell serves vesk.CServer; COM starts none for a client.
  if (HANDLE shell = OpenMutexA(SYNCHRONIZE, FALSE, contract::SingleInstanceMutex)) {
    CloseHandle(shell);
  } else {
    say(u"no vesk host is running");
    info->ReleaseFuncDesc(fd);
    for (UINT n = 0; n < named; ++n) SysFreeString(names[n]);
    return 2;
  }

  CLSID clsid{};
  HRESULT hr = CLSIDFromProgID(contract::ProgIdCServer, &clsid);
  ComPtr<IDispatch> server;
  if (SUCCEEDED(hr)) hr = CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER, IID_IDispatch,
                                           server.putVoid());
  if (FAILED(hr)) return failure(com::errorFromHresult(hr), 2);

  DISPPARAMS params{args.data(), nullptr, UINT(args.size()), 0};
  com::Variant result;
  EXCEPINFO exception{};
  UINT argError = 0;
  hr = server->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result.get(), &exception, &argError);
  int code = 0;
  if (hr == DISP_E_EXCEPTION) {
    code = failure(com::takeException(exception), 1);
  } else if (FAILED(hr)) {
    code = failure(com::errorFromHresult(hr), 1);
  } else {
    printResult(*result.get());
    for (int p = 0; p < wanted; ++p) {
      const TYPEDESC& t = fd->lprgelemdescParam[p].tdesc;
      if (t.vt == VT_PTR && t.lptdesc->vt == VT_BSTR && texts[size_t(p)].text() != fromWide(argv[2 + p]))
        say((size_t(p) + 1 < named ? toText(names[size_t(p) + 1]) : Text(u"?")) + u"=" + texts[size_t(p)].text());
    }
  }
  for (UINT n = 0; n < named; ++n) SysFreeString(names[n]);
  info->ReleaseFuncDesc(fd);
  return code;
}

}  // namespace
}  // namespace vesk

int wmain(int argc, wchar_t** argv) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const int code = vesk::run(argc, argv);
  fflush(stdout);
  // Released everything; end at once rather than risk COM's shutdown under
  // Wine while the host still holds our proxies.
  ExitProcess(UINT(code));
}
