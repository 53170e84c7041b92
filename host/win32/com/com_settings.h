// The settings module reached through COM, as the host core sees it. CServer
// also uses the module's own arrays and variants, which it hands on unchanged.
// A hardware exception inside a call is contained and fails that call, with a
// description naming the module and the operation.
#pragma once
#include "contracts/com/holders.h"
#include "contracts/vesk_contract.h"
#include "host/core/host.h"

namespace vesk {

class ComSettings final : public SettingsStore {
 public:
  explicit ComSettings(com::ComPtr<_ISettings> object) : object_(std::move(object)) {}
  ~ComSettings() override;
  ComSettings(const ComSettings&) = delete;
  ComSettings& operator=(const ComSettings&) = delete;
  void InitSettings(Text& command) override;
  void SetKey(const Text& section, const Text& key, const Text& value) override;
  Text GetKey(const Text& section, const Text& key) override;
  void DelKey(const Text& section, Text& key) override;
  void DelSection(const Text& section) override;
  void CreateSection(const Text& section) override;
  std::vector<Text> GetSections() override;
  std::vector<Text> GetKeys(const Text& section) override;

  // The module's own calls: the value goes unchanged and its result is
  // dropped; the key is the caller's reference; the arrays are the module's.
  void SetKeyVariant(BSTR section, BSTR key, const VARIANT& value);
  void DelKeyRef(BSTR section, BSTR* key);
  SAFEARRAY* GetSectionsArray();
  SAFEARRAY* GetKeysArray(BSTR section);

 private:
  com::ComPtr<_ISettings> object_;
};

}  // namespace vesk
