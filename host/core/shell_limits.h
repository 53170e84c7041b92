// How long a text may be when a command hands it to the Windows shell. The
// shell does not fail on a text it cannot hold: under Wine, past its buffers it
// overwrites its own stack and takes the host down, so the host refuses such
// texts before the call, as a file that is not there.
#pragma once
#include <cstddef>

#include "runtime/text.h"

namespace vesk {

// A file-system path, file and folder together, in ANSI bytes: MAX_PATH with
// its terminating NUL. No file of a longer path can be opened through the
// ANSI shell.
constexpr size_t LongestShellPath = 259;
// A URL, in ANSI bytes. Wine's shell opens URLs up to this length and crashes
// from one byte more, whatever the scheme or handler; the folder beside a URL
// does not count.
constexpr size_t LongestShellUrl = 983;

// True when `file` begins with a URL scheme: a letter, then letters, digits,
// "+", "-" or "." (at least two characters in all), then ":". One letter
// before the ":" is a drive ("C:"), not a scheme. Letters are ASCII, in
// either case.
bool hasUrlScheme(TextView file);

// Whether the shell may be handed `file` in `folder`, given their lengths in
// ANSI bytes. A text with a URL scheme goes the shell's URL way, except
// "file:", which the shell turns into a path: the path limit applies to it.
bool shellTakes(TextView file, size_t fileBytes, size_t folderBytes);

}  // namespace vesk
