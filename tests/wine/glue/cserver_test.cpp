// The host object in-process over a host with fakes: identifiers, late and
// early binding reaching the same operation, errors at the COM edge, and what
// CServer hands on to the settings module untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "contracts/com/arrays.h"
#include "contracts/com/errors.h"
#include "contracts/com/holders.h"
#include "host/win32/com/com_plugin.h"
#include "host/win32/com/com_settings.h"
#include "host/win32/com/cserver.h"
#include "host/core/host_state.h"
#include "host/win32/com/own_classes.h"
#include "tests/host/fakes.h"

namespace vesk {
namespace {

using com::Bstr;
using com::ComPtr;
using com::SafeArray;
using com::Variant;

template <class T, class I>
ComPtr<I> make(REFIID iid) {
  ComPtr<I> out;
  EXPECT_EQ(com::createObject<T>(iid, out.putVoid()), S_OK);
  return out;
}

// A settings module that keeps what it was handed and answers with the arrays
// a test gives it.
class RecordingSettings final : public com::Dual<RecordingSettings, _ISettings, &IID__ISettings> {
 public:
  static constexpr const IID* Answers[] = {&IID__ISettings};
  Variant lastValue;
  Text written = u"written by the module";
  SAFEARRAY* sections = nullptr;  // handed out as is (ownership passes)
  HRESULT failure = S_OK;

  STDMETHODIMP InitSettings(BSTR*) override { return S_OK; }
  STDMETHODIMP SetKey(BSTR, BSTR, VARIANT value, VARIANT* result) override {
    VariantCopy(lastValue.put(), &value);
    VariantInit(result);
    result->vt = VT_I4;
    result->lVal = 7;  // dropped by the host
    return S_OK;
  }
  STDMETHODIMP GetKey(BSTR, BSTR, BSTR* result) override {
    if (FAILED(failure)) return com::fail(Error(com::numberFromHresult(failure), u"module refused", u"settings"));
    *result = com::allocBstr(u"stored");
    return S_OK;
  }
  STDMETHODIMP DelKey(BSTR, BSTR* key) override {
    com::assignBstr(key, written);
    return S_OK;
  }
  STDMETHODIMP DelSection(BSTR) override { return S_OK; }
  STDMETHODIMP CreateSection(BSTR) override { return S_OK; }
  STDMETHODIMP GetSections(SAFEARRAY** result) override {
    *result = std::exchange(sections, nullptr);
    return S_OK;
  }
  STDMETHODIMP GetKeys(BSTR, SAFEARRAY** result) override { return GetSections(result); }
};

class CServerTest : public ::testing::Test {
 protected:
  CServerTest() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    host.Settings = &store;
    setHostState(&host);
    server = make<CServer, _CServer>(IID__CServer);
  }
  ~CServerTest() override {
    server.reset();
    setHostState(nullptr);
    CoUninitialize();
  }

  // A late-bound call with the arguments in their natural order.
  HRESULT invoke(DISPID id, std::vector<VARIANT> args, VARIANT* result, EXCEPINFO* info) {
    std::reverse(args.begin(), args.end());
    DISPPARAMS params{args.data(), nullptr, UINT(args.size()), 0};
    UINT argError = 0;
    return server->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result, info, &argError);
  }
  static VARIANT text(const Bstr& b) {
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = b.get();
    return v;
  }

  fakes::Journal journal;
  fakes::FakePlatform platform{journal};
  fakes::FakeSettings store{&journal};
  Host host{platform};
  ComPtr<_CServer> server;
};

TEST_F(CServerTest, AnswersEveryIdentifierWithTheCurrentTable) {
  const IID* ids[] = {&contract::IID_CServer_v0, &contract::IID_CServer_v1, &contract::IID_CServer_v2,
                      &contract::IID_CServer_v3, &contract::IID_CServer_v4, &IID__CServer,
                      &IID_IDispatch,            &IID_IUnknown};
  for (const IID* iid : ids) {
    ComPtr<IUnknown> other;
    ASSERT_EQ(server->QueryInterface(*iid, other.putVoid()), S_OK);
    EXPECT_EQ(static_cast<void*>(other.get()), static_cast<void*>(server.get())) << "one function table";
  }
  store.set(u"vesk", u"k", u"v");
  ComPtr<IUnknown> v0;
  server->QueryInterface(contract::IID_CServer_v0, v0.putVoid());
  Bstr s(u"vesk"), k(u"k"), out;
  ASSERT_EQ(reinterpret_cast<_CServer*>(v0.get())->GetRawKey(s.get(), k.get(), out.put()), S_OK);
  EXPECT_EQ(out.text(), u"v");

  ComPtr<IUnknown> none;
  EXPECT_EQ(server->QueryInterface(IID__ISettings, none.putVoid()), E_NOINTERFACE);
  EXPECT_EQ(none.get(), nullptr);

  auto settings = make<ISettings, _ISettings>(IID__ISettings);
  ComPtr<IUnknown> old;
  EXPECT_EQ(settings->QueryInterface(contract::IID_ISettings_v0, old.putVoid()), S_OK);
}

TEST_F(CServerTest, NamesAndIdentifiersComeFromTheTypeLibrary) {
  const struct {
    const wchar_t* name;
    DISPID id;
  } cases[] = {{L"transparant", 0x6003000A}, {L"TRANSPARANT", 0x6003000A}, {L"GetKeyEx", 0x6003001B},
               {L"Execute", 0x60030000},     {L"LoadedPlugins", 0x6003000D}};
  for (const auto& c : cases) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(c.name)};
    DISPID id = 0;
    ASSERT_EQ(server->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, c.id);
  }
  LPOLESTR unknown[] = {const_cast<LPOLESTR>(L"transparent")};
  DISPID id = 0;
  EXPECT_EQ(server->GetIDsOfNames(IID_NULL, unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);
}

TEST_F(CServerTest, LateBoundGetKeyExReachesTheSameOperation) {
  store.set(u"clock", u"format", u"hh:mm");
  const struct {
    const char16_t* key;
    const char16_t* expected;
  } cases[] = {{u"format", u"hh:mm"}, {u"missing", u"0"}};
  for (const auto& c : cases) {
    Bstr s(u"clock"), k(c.key), d(u"ignored"), early;
    ASSERT_EQ(server->GetKeyEx(s.get(), k.get(), d.get(), early.put()), S_OK);
    Variant late;
    EXCEPINFO info{};
    ASSERT_EQ(invoke(0x6003001B, {text(s), text(k), text(d)}, late.get(), &info), S_OK);
    ASSERT_EQ(late.get()->vt, VT_BSTR);
    EXPECT_EQ(com::toText(late.get()->bstrVal), c.expected);
    EXPECT_EQ(early.text(), c.expected);
  }
}

TEST_F(CServerTest, FailuresReachTheCallerWithNumberAndDescription) {
  store.failNumber = 70;
  // A log plug-in that refuses the line of a skin whose file gives no bitmap.
  auto log = std::make_shared<fakes::FakePlugin>("log", journal);
  host.Plugins.push_back({u"log", log, 0, host.nextSerial()});
  host.RegisterBang(u"log", u"!log");
  log->onBang = [](const Text&, const Text&) { throw Error(1002, u"log refused", u"log"); };
  Bstr s(u"vesk"), k(u"priority"), bmp(u"missing.bmp");
  LONG hwnd = 0, band = 1;
  auto byRef = [](LONG* value) {
    VARIANT v;
    v.vt = VT_BYREF | VT_I4;
    v.plVal = value;
    return v;
  };
  VARIANT file;
  file.vt = VT_BYREF | VT_BSTR;
  file.pbstrVal = bmp.inout();
  const struct {
    const char* what;
    DISPID id;
    std::vector<VARIANT> args;
    int32_t number;
    const char16_t* description;
  } cases[] = {{"settings module failure", 0x60030003, {text(s), text(k)}, 70, u"settings failure"},
               {"plug-in failure", 0x6003000C, {byRef(&hwnd), file, byRef(&band), byRef(&band), byRef(&band), byRef(&band)},
                1002, u"log refused"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Variant result;
    EXCEPINFO info{};
    ASSERT_EQ(invoke(c.id, c.args, result.get(), &info), DISP_E_EXCEPTION);
    EXPECT_EQ(info.scode, com::hresultFromNumber(c.number));
    EXPECT_EQ(com::toText(info.bstrDescription), c.description);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrHelpFile);
  }
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "log.Bang !log|Error: file missing.bmp wasn't found"), 1);
  // Early-bound: the HRESULT and the error info, read back as the same Error.
  Bstr out;
  const HRESULT hr = server->GetKey(s.get(), k.get(), out.put());
  EXPECT_EQ(hr, HRESULT(0x800A0046));
  const Error e = com::errorFromHresult(hr);
  EXPECT_EQ(e.number(), 70);
  EXPECT_EQ(e.description(), u"settings failure");
  EXPECT_EQ(e.source(), u"settings");
}

TEST_F(CServerTest, EveryOperationFailsWithItsErrorInfo) {
  store.failNumber = 70;
  Bstr s(u"vesk"), k(u"k"), d(u"d");
  Variant value;
  const struct {
    const char* what;
    std::function<HRESULT()> call;
    int32_t number;
  } cases[] = {
      {"SetKey", [&] { return server->SetKey(s.get(), k.get(), *value.get()); }, 70},
      {"GetKey", [&] { Bstr r; return server->GetKey(s.get(), k.get(), r.put()); }, 70},
      {"DelKey", [&] { Bstr key(u"k"); return server->DelKey(s.get(), key.inout()); }, 70},
      {"DelSection", [&] { return server->DelSection(s.get()); }, 70},
      {"CreateSection", [&] { return server->CreateSection(s.get()); }, 70},
      {"GetSections", [&] { SafeArray r; return server->GetSections(r.put()); }, 70},
      {"GetKeys", [&] { SafeArray r; return server->GetKeys(s.get(), r.put()); }, 70},
      {"GetRawKey", [&] { Bstr r; return server->GetRawKey(s.get(), k.get(), r.put()); }, 70},
      {"GetKeyEx", [&] { Bstr r; return server->GetKeyEx(s.get(), k.get(), d.get(), r.put()); }, 70},
      {"evalBool", [&] { Bstr w(u"1"); VARIANT_BOOL r; return server->evalBool(w.inout(), &r); }, 70},
      // A caller that passes no place for its text or result.
      {"Execute", [&] { return server->Execute(nullptr); }, int32_t(E_POINTER)},
      {"LoadPlugin", [&] { Bstr n(u"x"); LONG r; return server->LoadPlugin(n.inout(), nullptr, &r); },
       int32_t(E_POINTER)},
      {"GetDesktop", [&] { return server->GetDesktop(nullptr); }, int32_t(E_POINTER)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const HRESULT hr = c.call();
    EXPECT_EQ(hr, com::hresultFromNumber(c.number));
    IErrorInfo* info = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    Bstr description;
    info->GetDescription(description.put());
    info->Release();
    EXPECT_EQ(description.text(), c.number == 70 ? u"settings failure" : u"Invalid pointer");
  }
}

TEST_F(CServerTest, NoHostStateIsObjectNotSet) {
  setHostState(nullptr);
  Bstr v;
  const HRESULT hr = server->Version(v.put());
  EXPECT_EQ(com::errorFromHresult(hr).number(), errors::ObjectNotSet);
}

TEST_F(CServerTest, ProgramsOwnClassesDoNothing) {
  auto settings = make<ISettings, _ISettings>(IID__ISettings);
  SAFEARRAY* array = reinterpret_cast<SAFEARRAY*>(1);
  EXPECT_EQ(settings->GetSections(&array), S_OK);
  EXPECT_EQ(array, nullptr);
  Bstr section(u"vesk"), key(u"k"), value;
  array = reinterpret_cast<SAFEARRAY*>(1);
  EXPECT_EQ(settings->GetKeys(section.get(), &array), S_OK);
  EXPECT_EQ(array, nullptr);
  EXPECT_EQ(settings->GetKey(section.get(), key.get(), value.put()), S_OK);
  EXPECT_EQ(value.text(), u"");
  Variant in, out;
  EXPECT_EQ(settings->SetKey(section.get(), key.get(), *in.get(), out.get()), S_OK);
  EXPECT_EQ(out.get()->vt, VT_EMPTY);

  auto plugin = make<IBasePlugin, _IBasePlugin>(IID__IBasePlugin);
  LONG window = 5;
  Bstr name(u"x"), text;
  EXPECT_EQ(plugin->StartPlugin(name.inout(), &window), S_OK);
  EXPECT_EQ(window, 0);
  EXPECT_EQ(plugin->get_PluginName(text.put()), S_OK);
  EXPECT_EQ(text.text(), u"");
}

TEST_F(CServerTest, ProgramsOwnClassesRefuseAMissingResultPlace) {
  auto settings = make<ISettings, _ISettings>(IID__ISettings);
  auto plugin = make<IBasePlugin, _IBasePlugin>(IID__IBasePlugin);
  Bstr s(u"vesk"), k(u"k"), name(u"x");
  Variant value;
  const struct {
    const char* what;
    std::function<HRESULT()> call;
  } cases[] = {
      {"SetKey", [&] { return settings->SetKey(s.get(), k.get(), *value.get(), nullptr); }},
      {"GetKey", [&] { return settings->GetKey(s.get(), k.get(), nullptr); }},
      {"GetSections", [&] { return settings->GetSections(nullptr); }},
      {"GetKeys", [&] { return settings->GetKeys(s.get(), nullptr); }},
      {"StartPlugin", [&] { return plugin->StartPlugin(name.inout(), nullptr); }},
      {"PluginName", [&] { return plugin->get_PluginName(nullptr); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const HRESULT hr = c.call();
    EXPECT_EQ(hr, E_POINTER);
    EXPECT_EQ(com::errorFromHresult(hr).description(), u"Invalid pointer");  // the error info it left
  }
}

TEST_F(CServerTest, LoadedPluginsListsTheObjectsAfterAnEmptyFirstElement) {
  auto object = make<IBasePlugin, _IBasePlugin>(IID__IBasePlugin);
  platform.classes[u"probe.CPlugin"] = [&] { return PluginRef(std::make_shared<ComPlugin>(object)); };
  Text name = u"one";
  ASSERT_EQ(host.LoadPlugin(name, u"probe.dll"), 0);

  SafeArray early;
  ASSERT_EQ(server->LoadedPlugins(early.put()), S_OK);
  Variant late;
  EXCEPINFO info{};
  ASSERT_EQ(invoke(0x6003000D, {}, late.get(), &info), S_OK);
  ASSERT_EQ(late.get()->vt, VT_ARRAY | VT_DISPATCH);
  for (SAFEARRAY* array : {early.get(), late.get()->parray}) {
    ASSERT_EQ(com::upperBound(array), 1);
    IDispatch* element = reinterpret_cast<IDispatch*>(1);
    LONG i = 0;
    SafeArrayGetElement(array, &i, &element);
    EXPECT_EQ(element, nullptr);
    i = 1;
    SafeArrayGetElement(array, &i, &element);
    EXPECT_EQ(static_cast<void*>(element), static_cast<void*>(object.get()));
    if (element) element->Release();
  }
}


// A plug-in object that counts its references and records its calls.
class CountingPlugin final : public com::Dual<CountingPlugin, _IBasePlugin, &IID__IBasePlugin> {
 public:
  static constexpr const IID* Answers[] = {&IID__IBasePlugin};
  std::vector<std::string> calls;
  bool refuseStop = false;

  ULONG refs() {
    AddRef();
    return Release();
  }
  STDMETHODIMP StartPlugin(BSTR* Name, LONG* result) override {
    calls.push_back("Start " + toUtf8(com::toText(*Name)));
    *result = 0x1234;
    return S_OK;
  }
  STDMETHODIMP StopPlugin() override {
    calls.push_back("Stop");
    return refuseStop ? com::fail(Error(1234, u"refused to stop", u"clock")) : S_OK;
  }
  STDMETHODIMP Bang(BSTR, BSTR) override { return S_OK; }
  STDMETHODIMP get_InstanceName(BSTR* r) override { return *r = nullptr, S_OK; }
  STDMETHODIMP get_PluginName(BSTR* r) override { return *r = nullptr, S_OK; }
  STDMETHODIMP get_Copyright(BSTR* r) override { return *r = nullptr, S_OK; }
  STDMETHODIMP get_Version(BSTR* r) override { return *r = nullptr, S_OK; }
  STDMETHODIMP get_Description(BSTR* r) override { return *r = nullptr, S_OK; }
};

// A counting plug-in that every creation of probe.CPlugin hands out again.
ComPtr<CountingPlugin> offerCountingPlugin(fakes::FakePlatform& platform) {
  ComPtr<CountingPlugin> object = ComPtr<CountingPlugin>::adopt(new CountingPlugin);
  CountingPlugin* raw = object.get();
  platform.classes[u"probe.CPlugin"] = [raw] {
    return PluginRef(std::make_shared<ComPlugin>(ComPtr<_IBasePlugin>(raw)));
  };
  return object;
}

TEST_F(CServerTest, PluginObjectsKeepNoReferenceBeyondTheirEntry) {
  ComPtr<CountingPlugin> object = offerCountingPlugin(platform);
  Bstr name(u"one"), module(u"probe.dll");
  LONG result = 5;
  ASSERT_EQ(server->LoadPlugin(name.inout(), module.inout(), &result), S_OK);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(name.text(), u"one") << "a plug-in that keeps its name leaves the caller's";
  EXPECT_EQ(object->refs(), 2u) << "the test's and the entry's";
  {
    SafeArray list;
    ASSERT_EQ(server->LoadedPlugins(list.put()), S_OK);
    EXPECT_EQ(object->refs(), 3u) << "the array holds a new reference";
  }
  EXPECT_EQ(object->refs(), 2u);
  ASSERT_EQ(server->UnloadPlugin(name.inout()), S_OK);
  EXPECT_EQ(object->refs(), 1u) << "released with StopPlugin";

  Bstr unnamed;  // null: the prompt is asked and cancelled
  ASSERT_EQ(server->LoadPlugin(unnamed.inout(), module.inout(), &result), S_OK);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(object->refs(), 1u);
  EXPECT_EQ(object->calls, (std::vector<std::string>{"Start one", "Stop"})) << "no call without a name";
}

TEST_F(CServerTest, APluginsFailureReachesTheCallerWithItsOwnInfo) {
  ComPtr<CountingPlugin> object = offerCountingPlugin(platform);
  Bstr name(u"one"), module(u"probe.dll");
  LONG result = 5;
  ASSERT_EQ(server->LoadPlugin(name.inout(), module.inout(), &result), S_OK);
  object->refuseStop = true;
  const HRESULT hr = server->UnloadPlugin(name.inout());
  EXPECT_EQ(hr, com::hresultFromNumber(1234));
  const Error e = com::errorFromHresult(hr);
  EXPECT_EQ(e.description(), u"refused to stop");
  EXPECT_EQ(e.source(), u"clock");
  EXPECT_EQ(object->refs(), 2u) << "the instance stays loaded";
  object->refuseStop = false;
  EXPECT_EQ(server->UnloadPlugins(), S_OK);
  EXPECT_EQ(object->refs(), 1u);
}

TEST_F(CServerTest, UnreadableDispatchArgumentsAreRefused) {
  Bstr a(u"vesk");
  VARIANT one = text(a);
  DISPID named = 0;
  const struct {
    const char* what;
    DISPPARAMS params;
    bool none;
  } cases[] = {
      {"no parameters at all", {}, true},
      {"a count without arguments", {nullptr, nullptr, 2, 0}, false},
      {"named arguments without their identifiers", {&one, nullptr, 1, 1}, false},
      {"more named arguments than arguments", {&one, &named, 1, 2}, false},
  };
  for (DISPID id : {DISPID(0x60030003), DISPID(0x6003000D)})
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      DISPPARAMS params = c.params;
      Variant result;
      EXCEPINFO info{};
      UINT argError = 0;
      EXPECT_EQ(server->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, c.none ? nullptr : &params, result.get(), &info,
                               &argError),
                E_INVALIDARG);
    }
  LPOLESTR names[] = {const_cast<LPOLESTR>(L"Execute")};
  DISPID id = 0;
  EXPECT_EQ(server->GetIDsOfNames(IID_NULL, nullptr, 1, 0, &id), E_INVALIDARG);
  EXPECT_EQ(server->GetIDsOfNames(IID_NULL, names, 1, 0, nullptr), E_INVALIDARG);
}

class ComSettingsTest : public CServerTest {
 protected:
  ComSettingsTest() {
    module = make<RecordingSettings, RecordingSettings>(IID__ISettings);
    adapter = std::make_unique<ComSettings>(ComPtr<_ISettings>(module.get()));
    host.Settings = adapter.get();
  }
  ComPtr<RecordingSettings> module;
  std::unique_ptr<ComSettings> adapter;
};

TEST_F(ComSettingsTest, SetKeyHandsTheVariantOnUnchanged) {
  Bstr s(u"vesk"), k(u"count");
  VARIANT number;
  number.vt = VT_I4;
  number.lVal = 42;
  ASSERT_EQ(server->SetKey(s.get(), k.get(), number), S_OK);
  EXPECT_EQ(module->lastValue.get()->vt, VT_I4);
  EXPECT_EQ(module->lastValue.get()->lVal, 42);
}

TEST_F(ComSettingsTest, DelKeyHandsOnTheCallersReference) {
  Bstr s(u"vesk"), k(u"old");
  ASSERT_EQ(server->DelKey(s.get(), k.inout()), S_OK);
  EXPECT_EQ(k.text(), u"written by the module");
}

TEST_F(ComSettingsTest, ArraysPassUnchangedAndReadByTheirLayout) {
  const struct {
    std::vector<Text> array;  // empty: no array at all
    bool null;
    std::vector<Text> sections, keys;
  } cases[] = {
      {{u"", u"a", u"b"}, false, {u"a", u"b"}, {u"", u"a"}},
      {{u""}, false, {}, {}},  // upper bound 0: none
      {{}, false, {}, {}},     // empty array
      {{}, true, {}, {}},      // no array
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.array.size());
    auto fill = [&] { module->sections = c.null ? nullptr : com::newTextArray(c.array); };
    fill();
    EXPECT_EQ(adapter->GetSections(), c.sections);
    fill();
    EXPECT_EQ(adapter->GetKeys(u"s"), c.keys);
    fill();
    SAFEARRAY* expected = module->sections;
    SafeArray handed;
    ASSERT_EQ(server->GetSections(handed.put()), S_OK);
    EXPECT_EQ(handed.get(), expected) << "the module's own array";
  }
}

}  // namespace
}  // namespace vesk
