#include "host/core/host.h"
#include "host/core/not_built.h"

namespace vesk {
void Host::Execute(const Text&) { notBuilt(u"Execute"); }
void Host::RegisterBang(const Text&, const Text&) { notBuilt(u"RegisterBang"); }
void Host::ExecuteBang(const Text&) {}
void Host::RunFile(const Text&, const Text&, int32_t) {}
Text GetFileName(TextView path) { return Text(path); }
Text GetFilePath(TextView) { return Text(); }
}  // namespace vesk
