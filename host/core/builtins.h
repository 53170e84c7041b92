// The host's own bang words, served before any plug-in registration.
#pragma once
#include "host/core/host.h"

namespace vesk {
// Runs `word` when it is one of the host's own words (compared without regard
// to case) and returns true; returns false for every other word.
bool RunBuiltinBang(Host& host, const Text& word, const Text& arguments);
}  // namespace vesk
