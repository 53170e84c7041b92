/*
 * Carries settings calls to a COM module and brings texts and name lists back. The text methods
 * copy their arguments into Bstr holders that outlive the call. Several of them go through the raw
 * methods, which CServer also uses for its own BSTRs, variants and arrays.
 */
#include "host/win32/com/com_settings.h"

#include "contracts/com/arrays.h"
#include "contracts/com/errors.h"

namespace vesk {

using com::Bstr;
using com::call;
using com::SafeArray;
using com::Variant;

namespace {
constexpr TextView Source = u"settings";
}

void ComSettings::InitSettings(Text& command) {
  Bstr text(command);
  call([&] { return object_->InitSettings(text.inout()); }, Source);
  command = text.text();
}

void ComSettings::SetKey(const Text& section, const Text& key, const Text& value) {
  Bstr s(section), k(key), v(value);
  // A plain VARIANT that only borrows v's string: v stays the owner, so text must not be cleared.
  VARIANT text;
  text.vt = VT_BSTR;
  text.bstrVal = v.get();
  SetKeyVariant(s.get(), k.get(), text);
}

void ComSettings::SetKeyVariant(BSTR section, BSTR key, const VARIANT& value) {
  Variant ignored;
  call([&] { return object_->SetKey(section, key, value, ignored.get()); }, Source);
}

Text ComSettings::GetKey(const Text& section, const Text& key) {
  Bstr s(section), k(key), value;
  call([&] { return object_->GetKey(s.get(), k.get(), value.put()); }, Source);
  return value.text();
}

void ComSettings::DelKey(const Text& section, Text& key) {
  Bstr s(section), k(key);
  DelKeyRef(s.get(), k.inout());
  // The module gets the key by reference, so what it left there goes back to the caller.
  key = k.text();
}

void ComSettings::DelKeyRef(BSTR section, BSTR* key) {
  call([&] { return object_->DelKey(section, key); }, Source);
}

void ComSettings::DelSection(const Text& section) {
  Bstr s(section);
  call([&] { return object_->DelSection(s.get()); }, Source);
}

void ComSettings::CreateSection(const Text& section) {
  Bstr s(section);
  call([&] { return object_->CreateSection(s.get()); }, Source);
}

SAFEARRAY* ComSettings::GetSectionsArray() {
  SafeArray array;
  call([&] { return object_->GetSections(array.put()); }, Source);
  // Ownership leaves the holder here: the caller must destroy the array, or wrap it at once as
  // GetSections does.
  return array.detach();
}

SAFEARRAY* ComSettings::GetKeysArray(BSTR section) {
  SafeArray array;
  call([&] { return object_->GetKeys(section, array.put()); }, Source);
  return array.detach();
}

// Names stand at 1..upper bound; upper bound 0, an empty or no array: none.
std::vector<Text> ComSettings::GetSections() {
  SafeArray array(GetSectionsArray());
  const LONG upper = com::upperBound(array.get());
  // An upper bound of 3 gives three names, from positions 1, 2 and 3; position 0 is skipped.
  return upper < 1 ? std::vector<Text>() : com::textsOf(array.get(), 1, upper);
}

// Names stand at 0..upper bound - 1.
std::vector<Text> ComSettings::GetKeys(const Text& section) {
  Bstr s(section);
  SafeArray array(GetKeysArray(s.get()));
  const LONG upper = com::upperBound(array.get());
  // An upper bound of 3 gives positions 0, 1 and 2; the last element is left out.
  return upper < 1 ? std::vector<Text>() : com::textsOf(array.get(), 0, upper - 1);
}

}  // namespace vesk
