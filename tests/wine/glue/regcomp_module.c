/* Modules for the registration tests: each registration export notes on which
   thread it ran in the variable VESK_REGCOMP of the process that loaded it. */
#include <windows.h>
#include <stdio.h>

static void note(const char* what) {
  char text[64];
  snprintf(text, sizeof text, "%s %lu", what, GetCurrentThreadId());
  SetEnvironmentVariableA("VESK_REGCOMP", text);
}

HRESULT __stdcall __declspec(dllexport) DllRegisterServer(void) {
#if defined(REGCOMP_SLOW)
  Sleep(15000);
#endif
  note("register");
#if defined(REGCOMP_FAILS)
  return E_FAIL;
#else
  return S_OK;
#endif
}

#if !defined(REGCOMP_FAILS)
HRESULT __stdcall __declspec(dllexport) DllUnregisterServer(void) {
  note("unregister");
  return S_OK;
}
#endif
