#include "host/core/host_state.h"

namespace vesk {

namespace {
Host* current = nullptr;
}

Host& hostState() {
  if (!current) throw standardError(errors::ObjectNotSet);
  return *current;
}

void setHostState(Host* host) { current = host; }

}  // namespace vesk
