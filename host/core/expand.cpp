#include "host/core/host.h"

namespace vesk {
Text Host::ExpandVariables(const Text& text) { return text; }
}  // namespace vesk
