// A plug-in object reached through COM, as the host core sees it.
#pragma once
#include "contracts/com/holders.h"
#include "contracts/vesk_contract.h"
#include "host/core/host.h"

namespace vesk {

// The object is released with the last PluginRef; failed calls throw Error.
// An exception inside a call is contained and fails that call, with a
// description naming the instance and the operation.
class ComPlugin final : public PluginObject {
 public:
  // `progId` names the object until StartPlugin gives it its instance name.
  explicit ComPlugin(com::ComPtr<_IBasePlugin> object, Text progId = Text())
      : object_(std::move(object)), instance_(std::move(progId)) {}
  ~ComPlugin() override;
  ComPlugin(const ComPlugin&) = delete;
  ComPlugin& operator=(const ComPlugin&) = delete;
  int32_t StartPlugin(Text& name) override;
  void StopPlugin() override;
  void Bang(const Text& name, const Text& arguments) override;
  Text PluginName() override;
  Text Copyright() override;
  Text Version() override;
  Text Description() override;
  _IBasePlugin* object() const { return object_.get(); }
  // A new reference of the object as IDispatch, asked of the object itself
  // (as marshalling it asks), so that a failing QueryInterface fails here,
  // naming the instance.
  IDispatch* newReference();

 private:
  template <class F>
  void call(TextView operation, F&& invocation);
  Text property(TextView name, HRESULT (STDMETHODCALLTYPE _IBasePlugin::*get)(BSTR*));

  com::ComPtr<_IBasePlugin> object_;
  Text instance_;
};

// The COM plug-in behind a plug-in reference; null when it has none.
ComPlugin* comPluginOf(const PluginRef& plugin);

}  // namespace vesk
