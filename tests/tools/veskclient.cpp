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
#include "runtime/win32/wide_text.h"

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

// The exit codes, as the usage above lists them.
enum Exit { Done = 0, Failed = 1, NoHost = 2, Usage = 3 };

// The description of _CServer's operation `id` in the vtable view; empty when
// the library lists none.
com::FuncDesc findFunction(ITypeInfo* info, MEMBERID id) {
  com::TypeAttr attr(info);
  if (SUCCEEDED(info->GetTypeAttr(attr.put()))) {
    for (UINT i = 0; i < attr->cFuncs; ++i) {
      com::FuncDesc function(info);
      if (SUCCEEDED(info->GetFuncDesc(i, function.put())) && function->memid == id) return function;
    }
  }
  return com::FuncDesc(info);
}

// The operation's name, then its parameters' names.
std::vector<Text> namesOf(ITypeInfo* info, const FUNCDESC& function) {
  std::vector<BSTR> names(size_t(function.cParams) + 1);
  UINT named = 0;
  info->GetNames(function.memid, names.data(), UINT(names.size()), &named);
  std::vector<Text> out;
  for (UINT n = 0; n < named; ++n) out.push_back(com::Bstr::adopt(names[n]).text());
  return out;
}

// The arguments a caller gives: every parameter but the result.
int wantedArguments(const FUNCDESC& function) {
  int wanted = 0;
  for (SHORT p = 0; p < function.cParams; ++p)
    if (!(function.lprgelemdescParam[p].paramdesc.wParamFlags & PARAMFLAG_FRETVAL)) ++wanted;
  return wanted;
}

bool byReferenceText(const TYPEDESC& t) { return t.vt == VT_PTR && t.lptdesc->vt == VT_BSTR; }

// The command line's arguments as Invoke takes them, converted to the
// parameters' types. The by-reference values live here while the call runs.
class Arguments {
 public:
  Arguments(const FUNCDESC& function, wchar_t** given, int count)
      : function_(function), texts_(size_t(count)), numbers_(size_t(count)), args_(size_t(count)) {
    for (int p = 0; p < count; ++p) {
      given_.push_back(fromWide(given[p]));
      texts_[size_t(p)] = Bstr(given_.back());
      numbers_[size_t(p)] = LONG(wcstol(given[p], nullptr, 0));
      convert(function.lprgelemdescParam[p].tdesc, size_t(p), args_[size_t(count - 1 - p)]);  // last first
    }
  }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;

  DISPPARAMS params() { return {args_.data(), nullptr, UINT(args_.size()), 0}; }

  // Every by-reference text the host changed, under its parameter's name.
  void sayChanged(const std::vector<Text>& names) const {
    for (size_t p = 0; p < texts_.size(); ++p) {
      if (!byReferenceText(function_.lprgelemdescParam[p].tdesc) || texts_[p].text() == given_[p]) continue;
      say((p + 1 < names.size() ? names[p + 1] : Text(u"?")) + u"=" + texts_[p].text());
    }
  }

 private:
  void convert(const TYPEDESC& t, size_t p, VARIANT& a) {
    VariantInit(&a);
    if (byReferenceText(t)) {
      a.vt = VT_BYREF | VT_BSTR;
      a.pbstrVal = texts_[p].inout();
    } else if (t.vt == VT_PTR && t.lptdesc->vt == VT_I4) {
      a.vt = VT_BYREF | VT_I4;
      a.plVal = &numbers_[p];
    } else if (t.vt == VT_USERDEFINED || t.vt == VT_I4) {
      a.vt = VT_I4;
      a.lVal = numbers_[p];
    } else {
      a.vt = VT_BSTR;
      a.bstrVal = texts_[p].get();
    }
  }

  const FUNCDESC& function_;
  std::vector<Text> given_;
  std::vector<Bstr> texts_;
  std::vector<LONG> numbers_;
  std::vector<VARIANT> args_;  // views of the values above: nothing to clear
};

// Only a running shell serves vesk.CServer; COM starts none for a client.
bool hostRunning() {
  HANDLE shell = OpenMutexA(SYNCHRONIZE, FALSE, contract::SingleInstanceMutex);
  if (shell) CloseHandle(shell);
  return shell != nullptr;
}

HRESULT createServer(ComPtr<IDispatch>& server) {
  CLSID clsid{};
  HRESULT hr = CLSIDFromProgID(contract::ProgIdCServer, &clsid);
  if (SUCCEEDED(hr))
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER, IID_IDispatch, server.putVoid());
  return hr;
}

int call(IDispatch* server, MEMBERID id, Arguments& arguments, const std::vector<Text>& names) {
  DISPPARAMS params = arguments.params();
  com::Variant result;
  EXCEPINFO exception{};
  UINT argError = 0;
  const HRESULT hr = server->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result.get(), &exception, &argError);
  if (hr == DISP_E_EXCEPTION) return failure(com::takeException(exception), Failed);
  if (FAILED(hr)) return failure(com::errorFromHresult(hr), Failed);
  printResult(*result.get());
  arguments.sayChanged(names);
  return Done;
}

int run(int argc, wchar_t** argv) {
  if (argc < 2) {
    say(u"usage: veskclient <operation> [arguments...]");
    return Usage;
  }
  ITypeInfo* info = com::interfaceTypeInfo(IID__CServer);
  if (!info) return failure(Error(int32_t(TYPE_E_CANTLOADLIBRARY), u"no type library"), Usage);
  LPOLESTR name[] = {argv[1]};
  MEMBERID id = 0;
  if (FAILED(info->GetIDsOfNames(name, 1, &id))) {
    say(u"unknown operation " + fromWide(argv[1]));
    return Usage;
  }
  const com::FuncDesc function = findFunction(info, id);
  if (!function) return Usage;
  const int wanted = wantedArguments(*function.get());
  if (argc - 2 != wanted) {
    say(u"usage: veskclient " + fromWide(argv[1]) + u" with " + decimal(wanted) + u" argument(s)");
    return Usage;
  }
  Arguments arguments(*function.get(), argv + 2, wanted);
  if (!hostRunning()) {
    say(u"no vesk host is running");
    return NoHost;
  }
  ComPtr<IDispatch> server;
  if (const HRESULT hr = createServer(server); FAILED(hr)) return failure(com::errorFromHresult(hr), NoHost);
  return call(server.get(), id, arguments, namesOf(info, *function.get()));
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
