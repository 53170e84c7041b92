// The colour-name table and the colour scheme of section "theme".
#include <array>

#include "host/core/color_scheme.h"

namespace vesk {
namespace {

struct KnownColor {
  const char16_t* name;  // as the program writes it; stored lower-cased
  int16_t index;         // the Windows system-colour index
};

// In table order: of names that share an index, the later one decides the
// colour, because SetSysColors sets its elements in array order.
constexpr std::array<KnownColor, 33> KnownColors{{
    {u"SC3DDkShadow", 21},
    {u"SC3DFace", 15},
    {u"SCBtnFace", 15},
    {u"SC3DHiLight", 20},
    {u"SC3DHighLight", 20},
    {u"SCBtnHiLight", 20},
    {u"SCBtnHighLight", 20},
    {u"SC3DLight", 22},
    {u"SC3DShadow", 16},
    {u"SCBtnShadow", 16},
    {u"SCActiveBorder", 10},
    {u"SCActiveCaption", 2},
    {u"SCAppWorkSpace", 12},
    {u"SCBackground", 1},
    {u"SCDesktop", 1},
    {u"SCBtnText", 18},
    {u"SCCaptionText", 9},
    {u"SCGradientActiveCaption", 27},
    {u"SCGradientInactiveCaption", 28},
    {u"SCGrayText", 17},
    {u"SCHighLight", 13},
    {u"SCHighLightText", 14},
    {u"SCInactiveBorder", 11},
    {u"SCInactiveCaption", 3},
    {u"SCInactiveCaptionText", 19},
    {u"SCInfoBk", 24},
    {u"SCInfoText", 23},
    {u"SCMenu", 4},
    {u"SCMenuText", 7},
    {u"SCScrollBar", 0},
    {u"SCWindow", 5},
    {u"SCWindowFrame", 6},
    {u"SCWindowText", 8},
}};

int hexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

std::optional<uint32_t> hexColor(TextView value) {
  if (value.size() != 6) return std::nullopt;
  uint32_t color = 0;
  // Pairs red, green, blue; red lands in the lowest byte.
  for (size_t pair = 0; pair < 3; ++pair) {
    const int high = hexDigit(value[2 * pair]), low = hexDigit(value[2 * pair + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    color |= uint32_t(high * 16 + low) << (8 * pair);
  }
  return color;
}

void AddColorName(Host& host, const Text& name, int16_t index) { host.ColorNames.push_back({name, index}); }

// The colour-name table is filled only in a cycle that applied a colour scheme.
int32_t Host::GetColorIndex(TextView name) {
  for (const auto& c : ColorNames)
    if (equalsNoCase(c.Name, name)) return c.Index;
  return -1;
}

void ApplyColorScheme(Host& host) {
  for (const KnownColor& c : KnownColors) AddColorName(host, lower(c.name), c.index);
  host.ColorIndexes.clear();
  host.ColorValues.clear();
  host.SavedColors.clear();
  try {
    // By position: a theme value's log and trace lines run host code.
    for (size_t at = 0; at < host.ColorNames.size(); ++at) {
      const ColorName entry = host.ColorNames[at];
      const Text value = host.GetKey(u"theme", entry.Name);
      if (value.empty()) continue;
      const std::optional<uint32_t> color = hexColor(value);
      if (!color) {
        host.Execute(u"!log error reading the color settings for " + entry.Name);
        continue;
      }
      // Read before any colour of the scheme is set: names that share an
      // index all keep the colour from before the scheme.
      host.ColorIndexes.push_back(entry.Index);
      host.ColorValues.push_back(*color);
      host.SavedColors.push_back(host.platform().GetSysColor(entry.Index));
    }
  } catch (...) {
    // Nothing is set then, and nothing is left to restore.
    host.ColorIndexes.clear();
    host.ColorValues.clear();
    host.SavedColors.clear();
    throw;
  }
  if (!host.ColorIndexes.empty()) host.platform().SetSysColors(host.ColorIndexes, host.ColorValues);
}

void RestoreColorScheme(Host& host) {
  // An empty table: no scheme in this cycle, and the arrays are an earlier one's.
  if (host.ColorNames.empty()) return;
  if (!host.ColorIndexes.empty()) host.platform().SetSysColors(host.ColorIndexes, host.SavedColors);
}

}  // namespace vesk
