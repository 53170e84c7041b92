// Errors at the COM edge: error numbers and HRESULTs both ways, every kind of
// failure turned into a failed HRESULT with its error info, and an Invoke's
// exception read back.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "contracts/com/errors.h"
#include "contracts/com/holders.h"

namespace vesk {
namespace {

using com::Bstr;

TEST(ErrorNumbers, MapToAndFromHresults) {
  const struct {
    int32_t number;
    HRESULT hr;
  } both[] = {{5, HRESULT(0x800A0005)}, {429, HRESULT(0x800A01AD)}, {65535, HRESULT(0x800AFFFF)},
              {int32_t(E_NOINTERFACE), E_NOINTERFACE}, {int32_t(DISP_E_TYPEMISMATCH), DISP_E_TYPEMISMATCH}};
  for (const auto& c : both) {
    EXPECT_EQ(com::hresultFromNumber(c.number), c.hr) << c.number;
    EXPECT_EQ(com::numberFromHresult(c.hr), c.number) << c.number;
  }
  // Numbers that are no error code still fail; "class not registered" is 429.
  EXPECT_EQ(com::hresultFromNumber(0), E_FAIL);
  EXPECT_EQ(com::hresultFromNumber(70000), E_FAIL);
  EXPECT_EQ(com::numberFromHresult(CO_E_CLASSSTRING), 429);
  EXPECT_EQ(com::numberFromHresult(REGDB_E_CLASSNOTREG), 429);
}

TEST(ComEdge, EveryKindOfFailureBecomesAFailedHresultWithInfo) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const struct {
    std::function<void()> body;
    HRESULT hr;
    const char16_t* description;
  } cases[] = {
      {[] { throw Error(53, u"File not found", u"probe"); }, HRESULT(0x800A0035), u"File not found"},
      {[] { throw std::bad_alloc(); }, HRESULT(0x800A0007), u"Out of memory"},
      {[] { throw std::runtime_error("broken"); }, E_FAIL, u"broken"},
      {[] {}, S_OK, nullptr},
  };
  for (const auto& c : cases) {
    const HRESULT hr = com::comEdge(c.body);
    EXPECT_EQ(hr, c.hr);
    IErrorInfo* info = nullptr;
    const HRESULT got = GetErrorInfo(0, &info);
    if (c.description) {
      ASSERT_EQ(got, S_OK);
      Bstr d;
      info->GetDescription(d.put());
      EXPECT_EQ(d.text(), c.description);
      info->Release();
    } else {
      EXPECT_EQ(got, S_FALSE) << "success leaves no error info behind";
    }
  }
  CoUninitialize();
}

HRESULT STDAPICALLTYPE fillInLater(EXCEPINFO* exception) {
  exception->scode = E_NOINTERFACE;
  exception->bstrDescription = com::allocBstr(u"filled in later");
  return S_OK;
}

// A client reads an Invoke's exception back as the error that was handed out.
TEST(DispatchException, ReadsBackTheErrorAndFreesItsTexts) {
  EXCEPINFO handed{};
  com::dispatchException(Error(1001, u"no such thing", u"settings"), HRESULT(0x800A03E9), &handed);
  const Error read = com::takeException(handed);
  EXPECT_EQ(read.number(), 1001);
  EXPECT_EQ(read.description(), u"no such thing");
  EXPECT_EQ(read.source(), u"settings");
  EXPECT_EQ(handed.scode, HRESULT(0x800A03E9));
  EXPECT_EQ(handed.bstrDescription, nullptr);
  EXPECT_EQ(handed.bstrSource, nullptr);

  EXCEPINFO coded{};
  coded.wCode = 53;  // no scode: the number is wCode
  EXPECT_EQ(com::takeException(coded).number(), 53);

  EXCEPINFO deferred{};
  deferred.pfnDeferredFillIn = &fillInLater;
  const Error later = com::takeException(deferred);
  EXPECT_EQ(later.number(), int32_t(E_NOINTERFACE));
  EXPECT_EQ(later.description(), u"filled in later");
  EXPECT_EQ(deferred.pfnDeferredFillIn, nullptr);
}

}  // namespace
}  // namespace vesk
