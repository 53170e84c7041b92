// The process-wide host that every CServer object is a view of. Main sets it
// before it serves the classes.
#pragma once
#include "host/core/host.h"

namespace vesk {

// Throws Error 91 while no host is set.
Host& hostState();
void setHostState(Host* host);

}  // namespace vesk
