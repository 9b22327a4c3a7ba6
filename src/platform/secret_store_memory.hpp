#pragma once
// An in-memory SecretStore for tests, with a switch that makes a chosen write fail.
#include <map>
#include <utility>

#include "platform/secret_store.hpp"

class MemorySecretStore : public SecretStore {
 public:
  std::expected<std::optional<std::string>, std::string> read(std::string_view service,
                                                              std::string_view account) override;
  std::expected<void, std::string> write(std::string_view service, std::string_view account,
                                         std::string_view value) override;
  std::expected<void, std::string> remove(std::string_view service, std::string_view account) override;

  // The n-th write from now (1 = the next one) fails and changes nothing; 0 turns this off.
  void fail_write_number(int n) { fail_at_ = n; }
  int writes() const { return writes_; }
  std::size_t item_count() const { return items_.size(); }
  bool has(std::string_view service, std::string_view account) const;

  static constexpr std::string_view kInjectedFailure = "The secure storage refused the write";

 private:
  std::map<std::pair<std::string, std::string>, std::string> items_;
  int fail_at_ = 0;
  int writes_ = 0;
};
