// Owners of COM, registry and graphics resources: every early exit releases
// what was taken. Nothing outside this header frees a BSTR, a SAFEARRAY, a
// VARIANT, an interface pointer, a registry key, a device context or a GDI
// object by hand.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

#include <utility>

#include "runtime/text.h"
#include "runtime/win32/wide_text.h"

namespace vesk::com {

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  explicit ComPtr(T* p, bool addRef = true) : p_(p) {
    if (p_ && addRef) p_->AddRef();
  }
  ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ComPtr& operator=(ComPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~ComPtr() { reset(); }

  // Takes a reference that the caller already owns.
  static ComPtr adopt(T* p) { return ComPtr(p, false); }
  void reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For out-parameters: releases what is held first.
  T** put() {
    reset();
    return &p_;
  }
  void** putVoid() { return reinterpret_cast<void**>(put()); }
  // Hands the reference to the caller.
  T* detach() { return std::exchange(p_, nullptr); }

  template <class U>
  ComPtr<U> query(REFIID iid) const {
    ComPtr<U> out;
    if (p_) p_->QueryInterface(iid, out.putVoid());
    return out;
  }

 private:
  T* p_ = nullptr;
};

class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(TextView text)
      : b_(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), UINT(text.size()))) {}
  Bstr(const Bstr& o) : b_(o.b_ ? SysAllocStringLen(o.b_, SysStringLen(o.b_)) : nullptr) {}
  Bstr(Bstr&& o) noexcept : b_(std::exchange(o.b_, nullptr)) {}
  Bstr& operator=(Bstr o) noexcept {
    std::swap(b_, o.b_);
    return *this;
  }
  ~Bstr() { SysFreeString(b_); }
  static Bstr adopt(BSTR b) {
    Bstr s;
    s.b_ = b;
    return s;
  }
  BSTR get() const { return b_; }
  BSTR* put() {
    SysFreeString(std::exchange(b_, nullptr));
    return &b_;
  }
  // For [in, out] parameters: the callee may free and replace the text.
  BSTR* inout() { return &b_; }
  BSTR detach() { return std::exchange(b_, nullptr); }
  Text text() const;

 private:
  BSTR b_ = nullptr;
};

// Text of a BSTR; a null BSTR is empty text.
inline Text toText(BSTR b) {
  return b ? fromWide(b, SysStringLen(b)) : Text();
}
inline Text Bstr::text() const { return toText(b_); }
// A new BSTR for an out-parameter; the receiver frees it.
inline BSTR allocBstr(TextView text) { return Bstr(text).detach(); }
// Replaces the BSTR behind a by-reference parameter.
inline void assignBstr(BSTR* slot, TextView text) {
  BSTR fresh = allocBstr(text);
  SysFreeString(*slot);
  *slot = fresh;
}

class Variant {
 public:
  Variant() { VariantInit(&v_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  ~Variant() { VariantClear(&v_); }
  VARIANT* get() { return &v_; }
  const VARIANT* get() const { return &v_; }
  VARIANT* put() {
    VariantClear(&v_);
    return &v_;
  }

 private:
  VARIANT v_;
};

// A description that an ITypeInfo hands out (TYPEATTR from GetTypeAttr,
// FUNCDESC from GetFuncDesc, VARDESC from GetVarDesc) or an ITypeLib
// (TLIBATTR from GetLibAttr), given back to it at the end. The owner must
// outlive it.
template <class D, auto GiveBack, class Owner = ITypeInfo>
class TypeDescription {
 public:
  explicit TypeDescription(Owner* owner) : owner_(owner) {}
  TypeDescription(TypeDescription&& o) noexcept : owner_(o.owner_), d_(std::exchange(o.d_, nullptr)) {}
  TypeDescription& operator=(TypeDescription o) noexcept {
    std::swap(owner_, o.owner_);
    std::swap(d_, o.d_);
    return *this;
  }
  TypeDescription(const TypeDescription&) = delete;
  ~TypeDescription() { reset(); }
  void reset() {
    if (D* d = std::exchange(d_, nullptr)) (owner_->*GiveBack)(d);
  }
  const D* get() const { return d_; }
  const D* operator->() const { return d_; }
  explicit operator bool() const { return d_ != nullptr; }
  D** put() {
    reset();
    return &d_;
  }

 private:
  Owner* owner_;
  D* d_ = nullptr;
};

using TypeAttr = TypeDescription<TYPEATTR, &ITypeInfo::ReleaseTypeAttr>;
using FuncDesc = TypeDescription<FUNCDESC, &ITypeInfo::ReleaseFuncDesc>;
using VarDesc = TypeDescription<VARDESC, &ITypeInfo::ReleaseVarDesc>;
using LibAttr = TypeDescription<TLIBATTR, &ITypeLib::ReleaseTLibAttr, ITypeLib>;

// A Windows handle and the function that lets it go: safe arrays, registry
// keys, menus, GDI objects (fonts, bitmaps, brushes), icons, hooks.
template <class H, auto Free>
class Handle {
 public:
  Handle() = default;
  explicit Handle(H h) : h_(h) {}
  Handle(Handle&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  Handle& operator=(Handle o) noexcept {
    std::swap(h_, o.h_);
    return *this;
  }
  Handle(const Handle&) = delete;
  ~Handle() { reset(); }
  void reset() {
    if (H h = std::exchange(h_, nullptr)) Free(h);
  }
  H get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  // For out-parameters: lets go of what is held first.
  H* put() {
    reset();
    return &h_;
  }
  // Hands the handle to an owner that lets it go itself.
  H detach() { return std::exchange(h_, nullptr); }

 private:
  H h_ = nullptr;
};

using SafeArray = Handle<SAFEARRAY*, &SafeArrayDestroy>;
using RegKey = Handle<HKEY, &RegCloseKey>;
using Menu = Handle<HMENU, &DestroyMenu>;
using Font = Handle<HFONT, &DeleteObject>;
using Bitmap = Handle<HBITMAP, &DeleteObject>;
using Brush = Handle<HBRUSH, &DeleteObject>;
using Icon = Handle<HICON, &DestroyIcon>;
using Region = Handle<HRGN, &DeleteObject>;
using MemoryDc = Handle<HDC, &DeleteDC>;  // CreateCompatibleDC

// A window's device context (GetDC), released with ReleaseDC.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// An object selected into a device context; the one it replaced is selected
// back at the end.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(dc ? SelectObject(dc, object) : nullptr) {}
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  ~Selection() {
    if (old_ && old_ != HGDI_ERROR) SelectObject(dc_, old_);
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace vesk::com
