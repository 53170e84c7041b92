// A plug-in object reached through COM, as the host core sees it.
#pragma once
#include "contracts/com/holders.h"
#include "contracts/vesk_contract.h"
#include "host/core/host.h"

namespace vesk {

// The object is released with the last PluginRef; failed calls throw Error.
class ComPlugin final : public PluginObject {
 public:
  explicit ComPlugin(com::ComPtr<_IBasePlugin> object) : object_(std::move(object)) {}
  int32_t StartPlugin(Text& name) override;
  void StopPlugin() override;
  void Bang(const Text& name, const Text& arguments) override;
  Text PluginName() override;
  Text Copyright() override;
  Text Version() override;
  Text Description() override;
  _IBasePlugin* object() const { return object_.get(); }

 private:
  com::ComPtr<_IBasePlugin> object_;
};

// The COM object behind a plug-in reference; null when it has none.
_IBasePlugin* comObjectOf(const PluginRef& plugin);

}  // namespace vesk
