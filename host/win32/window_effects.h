// The window effects carried out with the real functions: colour-key
// transparency (a layered window from Windows version 5 on, a region built
// from the window's pixels before) and the nine-slice skin. Each call acts
// once on the window and keeps nothing; results of the Windows calls are not
// examined, so an invalid window leaves nothing changed.
#pragma once
#include <windows.h>

#include <cstdint>

#include "runtime/text.h"

namespace vesk::win32 {

// CServer.transparant: pixels of colour `key` become transparent.
void transparant(HWND window, COLORREF key);

// CServer.stretch's painting; false, with nothing painted, when `bmp` gives
// no bitmap. Throws Error 6 when the bands put a copy beyond 32 bits.
bool stretch(HWND window, const Text& bmp, int32_t ctop, int32_t cbottom, int32_t cleft, int32_t cright);

// Fills (x, y, w, h) of `destination` from (xs, ys, ws, hs) of `source`: tiled
// (`tile`) or as one StretchBlt.
void FillSection(HDC destination, int32_t x, int32_t y, int32_t w, int32_t h, HDC source, int32_t xs, int32_t ys,
                 int32_t ws, int32_t hs, bool tile);

// The window as a whole at `percentage` opacity, from version 5 on: its
// extended style becomes WS_EX_LAYERED alone. Throws Error 6 for a
// percentage outside 0 to 100.
void SetOpacity(HWND window, int32_t percentage);

}  // namespace vesk::win32
