// The program's COM side as Main sees it: the apartment and the served classes.
#pragma once
#include "host/core/host.h"

namespace vesk::win32 {

// Single-threaded apartment, the process-wide host that every CServer object
// is a view of, registration entries and class objects of the three public
// classes. Failures are ignored: the host runs on without them.
void startComServer(Host& host);
// Takes the class objects back, so no client is handed to a host that ends.
void stopComServer();

}  // namespace vesk::win32
