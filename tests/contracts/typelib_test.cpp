// The type library as plug-in and settings-module authors read it: from the
// built vesk.tlb and from the TYPELIB resource of vesk.exe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contracts/com/holders.h"
#include "contracts/vesk_contract.h"
#include "tests/support/bin_folder.h"

namespace vesk {
namespace {

using com::Bstr;
using com::ComPtr;

using testing::wideBinFolder;

// The built file, as the Wine drive that maps the build tree sees it.
std::wstring builtTypeLib() {
  // Wine's Z: drive is the root of the Unix file system, so a path such as /build/vesk.tlb becomes
  // Z:\build\vesk.tlb. Characters are widened one by one, which suits ASCII paths.
  std::wstring p = L"Z:";
  for (const char* c = VESK_TLB_FILE; *c; ++c) p += *c == '/' ? L'\\' : wchar_t(*c);
  return p;
}

// Gives upper-case digits without braces, the spelling used in the tables below. The text is 36
// characters long, so 40 leave room for the terminator.
std::string guidText(const GUID& g) {
  char text[40];
  snprintf(text, sizeof text, "%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", g.Data1, g.Data2, g.Data3,
           g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

std::string utf8(BSTR b) { return toUtf8(com::toText(b)); }

// A type's attributes with the type that gives them back.
struct Attr {
  explicit Attr(ComPtr<ITypeInfo> i) : info(std::move(i)), attr(info.get()) { info->GetTypeAttr(attr.put()); }
  const TYPEATTR* operator->() const { return attr.get(); }
  ComPtr<ITypeInfo> info;
  com::TypeAttr attr;
};

// A reference number has a meaning only within the type info it was read from, so the two have to
// be passed as a pair.
ComPtr<ITypeInfo> refInfo(ITypeInfo* info, HREFTYPE ref) {
  ComPtr<ITypeInfo> out;
  EXPECT_EQ(info->GetRefTypeInfo(ref, out.put()), S_OK);
  return out;
}

// Without an id this gives the name of the type itself, with one the name of that member. The null
// arguments decline the help text, context and file.
std::string nameOf(ITypeInfo* info, MEMBERID id = MEMBERID_NIL) {
  Bstr name;
  info->GetDocumentation(id, name.put(), nullptr, nullptr, nullptr);
  return toUtf8(name.text());
}

// Compact spelling of a parameter's type: BSTR, BSTR*, long*, double*, bool*,
// VARIANT, VARIANT*, BSTR[]*, _IBasePlugin*[]*, REGISTER_FUNCTIONS.
std::string typeText(ITypeInfo* info, const TYPEDESC& t) {
  // Pointers and arrays are followed inwards and their signs added on the way back. A pointer to
  // an array of strings thus becomes BSTR, then BSTR[], then BSTR[]*.
  switch (t.vt) {
    case VT_PTR: return typeText(info, *t.lptdesc) + "*";
    case VT_SAFEARRAY: return typeText(info, *t.lptdesc) + "[]";
    case VT_BSTR: return "BSTR";
    case VT_I4: return "long";
    case VT_R8: return "double";
    case VT_BOOL: return "bool";
    case VT_VARIANT: return "VARIANT";
    // The name is looked up through info, which must therefore be the type info the description
    // came from.
    case VT_USERDEFINED: return nameOf(refInfo(info, t.hreftype).get());
    // An unexpected type is spelled with its number, so the failed comparison shows what was
    // found.
    default: return "vt" + std::to_string(t.vt);
  }
}

enum Dir { In, InOut, Ret };
struct Param {
  const char* name;  // "" for the result
  const char* type;
  Dir dir;
};
// Listing order, identifier and table position are independent of one another: SetDesktop is
// listed first, has the identifier 0x60030017 and stands at position 20. A change to one must not
// be carried over to the others.
struct Function {
  const char* name;
  DISPID id;
  int position;  // in the function table, 1 = first after IDispatch
  INVOKEKIND kind;
  std::vector<Param> params;
};

const INVOKEKIND M = INVOKE_FUNC, G = INVOKE_PROPERTYGET;

// _CServer's functions in the order the library lists them.
const std::vector<Function> CServerListing = {
    {"SetDesktop", 0x60030017, 20, M, {{"hwnd", "long*", InOut}}},
    {"GetDesktop", 0x60030018, 21, M, {{"", "long*", Ret}}},
    {"Execute", 0x60030000, 1, M, {{"textline", "BSTR*", InOut}}},
    {"LoadedPlugins", 0x6003000D, 13, M, {{"", "_IBasePlugin*[]*", Ret}}},
    {"RegisterBang", 0x60030001, 2, M, {{"provider", "BSTR*", InOut}, {"Name", "BSTR*", InOut}}},
    {"Version", 0x6003000E, 14, M, {{"", "BSTR*", Ret}}},
    {"SetKey", 0x60030002, 3, M, {{"sSection", "BSTR", In}, {"sKey", "BSTR", In}, {"vntValue", "VARIANT", In}}},
    {"GetKey", 0x60030003, 4, M, {{"sSection", "BSTR", In}, {"sKey", "BSTR", In}, {"", "BSTR*", Ret}}},
    {"GetKeyEx", 0x6003001B, 24, M,
     {{"sSection", "BSTR", In}, {"sKey", "BSTR", In}, {"sDefault", "BSTR", In}, {"", "BSTR*", Ret}}},
    {"GetRawKey", 0x6003001A, 23, M, {{"sSection", "BSTR", In}, {"sKey", "BSTR", In}, {"", "BSTR*", Ret}}},
    {"DelKey", 0x60030004, 5, M, {{"sSection", "BSTR", In}, {"vntKey", "BSTR*", InOut}}},
    {"DelSection", 0x60030005, 6, M, {{"sSection", "BSTR", In}}},
    {"CreateSection", 0x60030006, 7, M, {{"sSection", "BSTR", In}}},
    {"GetSections", 0x60030007, 8, M, {{"", "BSTR[]*", Ret}}},
    {"GetKeys", 0x60030019, 22, M, {{"sSection", "BSTR", In}, {"", "BSTR[]*", Ret}}},
    {"evalNum", 0x60030008, 9, M, {{"what", "BSTR*", InOut}, {"", "double*", Ret}}},
    {"skin", 0x6003000F, 15, M, {{"what", "long*", InOut}}},
    {"evalBool", 0x60030009, 10, M, {{"what", "BSTR*", InOut}, {"", "bool*", Ret}}},
    {"transparant", 0x6003000A, 11, M, {{"hwnd", "long*", InOut}, {"color", "long*", InOut}}},
    {"stretch", 0x6003000C, 12, M,
     {{"hwnd", "long*", InOut},
      {"bmp", "BSTR*", InOut},
      {"ctop", "long*", InOut},
      {"cbottom", "long*", InOut},
      {"cleft", "long*", InOut},
      {"cright", "long*", InOut}}},
    {"LoadPlugin", 0x60030013, 16, M, {{"Name", "BSTR*", InOut}, {"Plugin", "BSTR*", InOut}, {"", "long*", Ret}}},
    {"UnloadPlugin", 0x60030014, 17, M, {{"Name", "BSTR*", InOut}}},
    {"UnloadPlugins", 0x60030015, 18, M, {}},
    {"RegisterComponent", 0x60030016, 19, M,
     {{"FileName", "BSTR", In}, {"RegFunction", "REGISTER_FUNCTIONS", In}, {"", "long*", Ret}}},
};

// Property reads have identifiers beginning with 0x6803, methods with 0x6003. The properties'
// identifiers fall while their positions rise: InstanceName is 0x68030004 at position 4,
// Description 0x68030000 at position 8.
const std::vector<Function> IBasePluginListing = {
    {"StartPlugin", 0x60030005, 1, M, {{"Name", "BSTR*", InOut}, {"", "long*", Ret}}},
    {"StopPlugin", 0x60030006, 2, M, {}},
    {"Bang", 0x60030007, 3, M, {{"Name", "BSTR", In}, {"Arguments", "BSTR", In}}},
    {"InstanceName", 0x68030004, 4, G, {{"", "BSTR*", Ret}}},
    {"PluginName", 0x68030003, 5, G, {{"", "BSTR*", Ret}}},
    {"Copyright", 0x68030002, 6, G, {{"", "BSTR*", Ret}}},
    {"Version", 0x68030001, 7, G, {{"", "BSTR*", Ret}}},
    {"Description", 0x68030000, 8, G, {{"", "BSTR*", Ret}}},
};

// Several names also occur in _CServer with other identifiers: GetKey is 0x60030002 here and
// 0x60030003 there. SetKey also differs in form, since it has a VARIANT result here.
const std::vector<Function> ISettingsListing = {
    {"InitSettings", 0x60030000, 1, M, {{"command", "BSTR*", InOut}}},
    {"SetKey", 0x60030001, 2, M,
     {{"sSection", "BSTR", In}, {"sKey", "BSTR", In}, {"vntValue", "VARIANT", In}, {"", "VARIANT*", Ret}}},
    {"GetKey", 0x60030002, 3, M, {{"sSection", "BSTR", In}, {"sKey", "BSTR", In}, {"", "BSTR*", Ret}}},
    {"DelKey", 0x60030003, 4, M, {{"sSection", "BSTR", In}, {"sKey", "BSTR*", InOut}}},
    {"DelSection", 0x60030004, 5, M, {{"sSection", "BSTR", In}}},
    {"CreateSection", 0x60030005, 6, M, {{"sSection", "BSTR", In}}},
    {"GetSections", 0x60030006, 7, M, {{"", "BSTR[]*", Ret}}},
    {"GetKeys", 0x60030007, 8, M, {{"sSection", "BSTR", In}, {"", "BSTR[]*", Ret}}},
};

struct Entry {
  const char* name;
  TYPEKIND kind;
  const char* guid;
  // The version of the single entry, which may lag behind the library's 1.5: _IBasePlugin is still
  // 1.0 and _ISettings 1.1.
  WORD major, minor;
  WORD flags;
};

constexpr WORD DualFlags = TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION |
                           TYPEFLAG_FDISPATCHABLE;  // 0x11D0
// 0x10, 0x40, 0x80, 0x100 and 0x1000 add up to 0x11D0. A flag added or dropped by mistake stops
// the build before a test runs.
static_assert(DualFlags == 0x11D0);

// The order is part of the check: an entry's place in this table is the index under which the
// library must list it.
const Entry Entries[] = {
    {"_CServer", TKIND_DISPATCH, "29A16B2F-16E6-432D-8EBC-45CF7E992F7F", 1, 5, DualFlags},
    {"CServer", TKIND_COCLASS, "6E4AC00E-F68F-4E17-B028-652E120842E5", 1, 5, TYPEFLAG_FCANCREATE},
    {"CServer___v0", TKIND_ALIAS, "C4C456BC-6DCC-4A2D-81D9-7C7A524A7FEB", 1, 0, TYPEFLAG_FHIDDEN},
    {"CServer___v1", TKIND_ALIAS, "B780778F-D4B5-4884-94B0-CD4808C7B86C", 1, 1, TYPEFLAG_FHIDDEN},
    {"CServer___v2", TKIND_ALIAS, "0E9B4A80-DC30-4095-8535-0172F38D7243", 1, 2, TYPEFLAG_FHIDDEN},
    {"CServer___v3", TKIND_ALIAS, "896111B9-5A95-4DB7-A75D-07A4FFEF21A8", 1, 3, TYPEFLAG_FHIDDEN},
    {"CServer___v4", TKIND_ALIAS, "E7F0B9F7-EB92-42F1-A49F-DCFC0D291B9A", 1, 4, TYPEFLAG_FHIDDEN},
    {"_IBasePlugin", TKIND_DISPATCH, "7D46AD23-FB20-4F45-A754-3A732E3BBC35", 1, 0, DualFlags},
    {"IBasePlugin", TKIND_COCLASS, "5732E42F-FEA3-4CB8-8687-3CEE70DFC9C4", 1, 0, TYPEFLAG_FCANCREATE},
    {"_ISettings", TKIND_DISPATCH, "78681326-815D-45E0-A327-CA58B8197140", 1, 1, DualFlags},
    {"ISettings", TKIND_COCLASS, "1117C1A1-27E4-4398-BAB9-62BFD4B8E93D", 1, 1, TYPEFLAG_FCANCREATE},
    {"ISettings___v0", TKIND_ALIAS, "D1803DF6-69FD-4863-BA5D-B522906D61B9", 1, 0, TYPEFLAG_FHIDDEN},
    {"REGISTER_FUNCTIONS", TKIND_ENUM, "051ED051-F203-4C41-96BE-FAB3E62A3F0C", 1, 0, 0},
};

// What each class implements and each alias names.
const std::pair<const char*, const char*> Targets[] = {
    {"CServer", "_CServer"},         {"CServer___v0", "_CServer"}, {"CServer___v1", "_CServer"},
    {"CServer___v2", "_CServer"},    {"CServer___v3", "_CServer"}, {"CServer___v4", "_CServer"},
    {"IBasePlugin", "_IBasePlugin"}, {"ISettings", "_ISettings"},  {"ISettings___v0", "_ISettings"},
};

class TypeLibrary : public ::testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override {
    std::wstring path = GetParam();
    if (path == L"vesk.tlb") path = builtTypeLib();
    else path = wideBinFolder() + path;
    ASSERT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "missing: the build makes it first";
    ASSERT_EQ(LoadTypeLibEx(path.c_str(), REGKIND_NONE, lib.put()), S_OK);
  }
  ComPtr<ITypeInfo> entry(const char* name) {
    for (UINT i = 0; i < lib->GetTypeInfoCount(); ++i) {
      ComPtr<ITypeInfo> info;
      lib->GetTypeInfo(i, info.put());
      if (nameOf(info.get()) == name) return info;
    }
    ADD_FAILURE() << "no entry " << name;
    return {};
  }
  // The vtable view of a dual interface.
  ComPtr<ITypeInfo> vtableView(const char* name) {
    ComPtr<ITypeInfo> dispatch = entry(name);
    HREFTYPE ref = 0;
    EXPECT_EQ(dispatch->GetRefTypeOfImplType(UINT(-1), &ref), S_OK);
    return refInfo(dispatch.get(), ref);
  }
  void expectListing(const char* name, const std::vector<Function>& listing);

  ComPtr<ITypeLib> lib;
};

TEST_P(TypeLibrary, LibraryAttributes) {
  com::LibAttr attr(lib.get());
  ASSERT_EQ(lib->GetLibAttr(attr.put()), S_OK);
  EXPECT_EQ(guidText(attr->guid), "C0EA192E-F199-4DD6-ADB1-4BDE7B2BE66B");
  EXPECT_EQ(attr->lcid, 0x0409u);
  EXPECT_EQ(attr->syskind, SYS_WIN32);
  EXPECT_EQ(attr->wMajorVerNum, 1);
  EXPECT_EQ(attr->wMinorVerNum, 5);
  // Neither restricted, nor a control library, nor hidden (Wine adds the
  // has-disk-image flag of a library read from a file).
  EXPECT_EQ(attr->wLibFlags & ~LIBFLAG_FHASDISKIMAGE, 0);
  Bstr name, doc, file;
  DWORD context = 99;
  ASSERT_EQ(lib->GetDocumentation(-1, name.put(), doc.put(), &context, file.put()), S_OK);
  EXPECT_EQ(utf8(name.get()), "vesk");
  EXPECT_EQ(utf8(doc.get()), "vesk shell");
  EXPECT_EQ(context, 0u);
  EXPECT_EQ(file.get(), nullptr);

  // IDispatch comes from OLE Automation 2.0 (stdole2.tlb).
  ComPtr<ITypeInfo> server = entry("_CServer");
  HREFTYPE base = 0;
  ASSERT_EQ(server->GetRefTypeOfImplType(0, &base), S_OK);
  ComPtr<ITypeInfo> dispatch = refInfo(server.get(), base);
  EXPECT_EQ(nameOf(dispatch.get()), "IDispatch");
  ComPtr<ITypeLib> stdole;
  UINT index = 0;
  ASSERT_EQ(dispatch->GetContainingTypeLib(stdole.put(), &index), S_OK);
  attr = com::LibAttr(stdole.get());
  ASSERT_EQ(stdole->GetLibAttr(attr.put()), S_OK);
  EXPECT_EQ(guidText(attr->guid), "00020430-0000-0000-C000-000000000046");
  EXPECT_EQ(attr->wMajorVerNum, 2);
  EXPECT_EQ(attr->wMinorVerNum, 0);
}

TEST_P(TypeLibrary, EntriesInOrderWithIdentifiersVersionsAndFlags) {
  // The counts must agree before the loop, which uses one index for both the table and the
  // library.
  ASSERT_EQ(lib->GetTypeInfoCount(), std::size(Entries));
  for (UINT i = 0; i < std::size(Entries); ++i) {
    const Entry& e = Entries[i];
    SCOPED_TRACE(e.name);
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(lib->GetTypeInfo(i, info.put()), S_OK);
    Bstr name, doc;
    DWORD context = 99;
    lib->GetDocumentation(INT(i), name.put(), doc.put(), &context, nullptr);
    EXPECT_EQ(utf8(name.get()), e.name);
    // A missing help string may come back as null or as an empty text; both are accepted.
    EXPECT_TRUE(!doc.get() || !SysStringLen(doc.get())) << "no help string";
    EXPECT_EQ(context, 0u);
    Attr attr(info);
    EXPECT_EQ(attr->typekind, e.kind);
    EXPECT_EQ(guidText(attr->guid), e.guid);
    EXPECT_EQ(attr->wMajorVerNum, e.major);
    EXPECT_EQ(attr->wMinorVerNum, e.minor);
    if (e.kind == TKIND_DISPATCH) {
      // The listed dispatch view may drop oleautomation; the vtable view
      // carries every flag.
      EXPECT_EQ(attr->wTypeFlags & ~TYPEFLAG_FOLEAUTOMATION, e.flags & ~TYPEFLAG_FOLEAUTOMATION);
      // The partner view has to carry the same identifier as the listed one, since both describe
      // one interface.
      Attr vtable(vtableView(e.name));
      EXPECT_EQ(vtable->typekind, TKIND_INTERFACE);
      EXPECT_EQ(vtable->wTypeFlags, e.flags);
      EXPECT_EQ(guidText(vtable->guid), e.guid);
    } else {
      EXPECT_EQ(attr->wTypeFlags, e.flags);
    }
  }
}

TEST_P(TypeLibrary, ClassesImplementTheirInterfaceAndAliasesNameIt) {
  for (const auto& [name, target] : Targets) {
    SCOPED_TRACE(name);
    ComPtr<ITypeInfo> info = entry(name);
    Attr attr(info);
    if (attr->typekind == TKIND_COCLASS) {
      // With exactly one interface, index 0 below is certain to be the one meant.
      ASSERT_EQ(attr->cImplTypes, 1);
      INT flags = 0;
      info->GetImplTypeFlags(0, &flags);
      // The exact comparison also rules out an interface marked as an event source or as
      // restricted.
      EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);
      HREFTYPE ref = 0;
      info->GetRefTypeOfImplType(0, &ref);
      EXPECT_EQ(nameOf(refInfo(info.get(), ref).get()), target);
    } else {
      // An alias has no implemented interface to ask for; what it stands for is in its type
      // description, and only a user-defined type has a reference to follow.
      ASSERT_EQ(attr->tdescAlias.vt, VT_USERDEFINED);
      EXPECT_EQ(nameOf(refInfo(info.get(), attr->tdescAlias.hreftype).get()), target);
    }
  }
}

void TypeLibrary::expectListing(const char* name, const std::vector<Function>& listing) {
  ComPtr<ITypeInfo> info = vtableView(name);
  Attr attr(info);
  ASSERT_EQ(attr->cFuncs, listing.size());
  EXPECT_EQ(attr->cbSizeVft, (7 + listing.size()) * 4) << "IUnknown, IDispatch, then the interface's own";
  for (UINT i = 0; i < listing.size(); ++i) {
    const Function& f = listing[i];
    SCOPED_TRACE(f.name);
    com::FuncDesc fd(info.get());
    ASSERT_EQ(info->GetFuncDesc(i, fd.put()), S_OK);
    EXPECT_EQ(fd->memid, f.id);
    EXPECT_EQ(fd->oVft, (6 + f.position) * 4);
    EXPECT_EQ(fd->invkind, f.kind);
    EXPECT_EQ(fd->funckind, FUNC_PUREVIRTUAL);
    EXPECT_EQ(fd->elemdescFunc.tdesc.vt, VT_HRESULT);
    ASSERT_EQ(size_t(fd->cParams), f.params.size());
    BSTR names[10] = {};
    UINT count = 0;
    info->GetNames(fd->memid, names, 10, &count);
    EXPECT_EQ(utf8(names[0]), f.name);
    for (size_t p = 0; p < f.params.size(); ++p) {
      const Param& want = f.params[p];
      SCOPED_TRACE(p);
      const ELEMDESC& e = fd->lprgelemdescParam[p];
      EXPECT_EQ(typeText(info.get(), e.tdesc), want.type);
      const USHORT dir = e.paramdesc.wParamFlags & (PARAMFLAG_FIN | PARAMFLAG_FOUT | PARAMFLAG_FRETVAL);
      EXPECT_EQ(dir, want.dir == In      ? PARAMFLAG_FIN
                     : want.dir == InOut ? PARAMFLAG_FIN | PARAMFLAG_FOUT
                                         : PARAMFLAG_FOUT | PARAMFLAG_FRETVAL);
      if (*want.name) {
        ASSERT_LT(p + 1, count);
        EXPECT_EQ(utf8(names[p + 1]), want.name);
      }
    }
    for (UINT n = 0; n < count; ++n) SysFreeString(names[n]);
  }
}

TEST_P(TypeLibrary, CServerFunctions) { expectListing("_CServer", CServerListing); }
TEST_P(TypeLibrary, IBasePluginFunctions) { expectListing("_IBasePlugin", IBasePluginListing); }
TEST_P(TypeLibrary, ISettingsFunctions) { expectListing("_ISettings", ISettingsListing); }

// Late-bound callers look names up in the dispatch view, so it is checked apart from the vtable
// view that the listings are compared with.
TEST_P(TypeLibrary, DispatchViewKnowsEveryNameAndIdentifier) {
  ComPtr<ITypeInfo> dispatch = entry("_CServer");
  for (const Function& f : CServerListing) {
    // The names are ASCII and can be widened character by character. The string has to stay alive
    // through the lookup, which is given a pointer into it.
    std::wstring wide(f.name, f.name + strlen(f.name));
    LPOLESTR names[] = {wide.data()};
    MEMBERID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(names, 1, &id), S_OK) << f.name;
    EXPECT_EQ(id, f.id) << f.name;
  }
}

TEST_P(TypeLibrary, RegisterFunctionsMembers) {
  ComPtr<ITypeInfo> info = entry("REGISTER_FUNCTIONS");
  const struct {
    const char* name;
    LONG value;
    MEMBERID id;
  } members[] = {{"DllRegisterServer", 1, 0x40000000}, {"DllUnRegisterServer", 2, 0x40000001}};
  Attr attr(info);
  ASSERT_EQ(attr->cVars, std::size(members));
  for (UINT i = 0; i < std::size(members); ++i) {
    SCOPED_TRACE(members[i].name);
    com::VarDesc vd(info.get());
    ASSERT_EQ(info->GetVarDesc(i, vd.put()), S_OK);
    EXPECT_EQ(vd->memid, members[i].id);
    EXPECT_EQ(vd->varkind, VAR_CONST);
    ASSERT_NE(vd->lpvarValue, nullptr);
    EXPECT_EQ(vd->lpvarValue->vt, VT_I4);
    EXPECT_EQ(vd->lpvarValue->lVal, members[i].value);
    Bstr name, help;
    info->GetDocumentation(vd->memid, name.put(), help.put(), nullptr, nullptr);
    EXPECT_EQ(utf8(name.get()), members[i].name);
    EXPECT_EQ(utf8(help.get()), members[i].name);
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, TypeLibrary, ::testing::Values(L"vesk.tlb", L"vesk.exe"),
                         [](const auto& info) {
                           // Test names may hold letters, digits and underscores, so the dot in
                           // the file names makes them unusable. The parameter is a pointer and is
                           // turned into a string to compare its text.
                           return std::wstring(info.param) == L"vesk.tlb" ? "BuiltFile" : "ProgramResource";
                         });

}  // namespace
}  // namespace vesk
