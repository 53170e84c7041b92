/*
 * Builds, measures and reads one-dimensional SAFEARRAYs of text. Building copies one BSTR per item
 * into a vector; reading clips the requested range to the array's own bounds and turns its
 * elements into Text. Holders own the temporaries, so an early return leaks neither the array nor
 * an item.
 */
#include "contracts/com/arrays.h"

#include "contracts/com/holders.h"

namespace vesk::com {

SAFEARRAY* newTextArray(const std::vector<Text>& items) {
  SafeArray array(SafeArrayCreateVector(VT_BSTR, 0, ULONG(items.size())));
  if (!array.get()) return nullptr;
  for (LONG i = 0; i < LONG(items.size()); ++i) {
    Bstr item(items[size_t(i)]);
    if (FAILED(SafeArrayPutElement(array.get(), &i, item.get()))) return nullptr;  // copies the BSTR
  }
  // From here the caller owns the array; without the detach, the holder would destroy it on
  // return.
  return array.detach();
}

LONG upperBound(SAFEARRAY* array) {
  if (!array || SafeArrayGetDim(array) != 1) return -1;
  LONG lower = 0, upper = -1;
  if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper))) return -1;
  return upper < lower ? -1 : upper;
}

std::vector<Text> textsOf(SAFEARRAY* array, LONG first, LONG last) {
  std::vector<Text> texts;
  if (!array || SafeArrayGetDim(array) != 1) return texts;
  LONG lower = 0, upper = -1;
  SafeArrayGetLBound(array, 1, &lower);
  SafeArrayGetUBound(array, 1, &upper);
  VARTYPE type = VT_EMPTY;
  SafeArrayGetVartype(array, &type);
  // With bounds 0..4, a request for 3..9 gives positions 3 and 4.
  for (LONG i = first < lower ? lower : first; i <= last && i <= upper; ++i) {
    if (type == VT_BSTR) {
      Bstr item;
      if (SUCCEEDED(SafeArrayGetElement(array, &i, item.put()))) texts.push_back(item.text());
    } else if (type == VT_VARIANT) {
      // Arrays of variants holding text, as a late-bound module may hand out.
      Variant item, asText;
      // A variant that cannot become text adds an empty one, so later texts keep their place.
      if (SUCCEEDED(SafeArrayGetElement(array, &i, item.get())) &&
          SUCCEEDED(VariantChangeType(asText.get(), item.get(), 0, VT_BSTR)))
        texts.push_back(toText(asText.get()->bstrVal));
      else
        texts.emplace_back();
    }
  }
  return texts;
}

}  // namespace vesk::com
