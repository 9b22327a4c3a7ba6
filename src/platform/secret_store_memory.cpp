/*
 * Keeps the items in a map keyed by the pair of service and account. Each write is counted and a
 * chosen one can be refused, so a test can see what its caller does when storage fails midway.
 */
#include "platform/secret_store_memory.hpp"

namespace {
std::pair<std::string, std::string> key(std::string_view service, std::string_view account) {
  return {std::string(service), std::string(account)};
}
}  // namespace

std::expected<std::optional<std::string>, std::string> MemorySecretStore::read(std::string_view service,
                                                                               std::string_view account) {
  auto it = items_.find(key(service, account));
  if (it == items_.end()) return std::nullopt;
  return it->second;
}

std::expected<void, std::string> MemorySecretStore::write(std::string_view service, std::string_view account,
                                                          std::string_view value) {
  ++writes_;
  // After fail_write_number(2) the next write takes the counter to 1 and succeeds, the one after
  // takes it to 0 and fails, and later ones succeed again. A refused write still counts in
  // writes_.
  if (fail_at_ > 0 && --fail_at_ == 0) return std::unexpected(std::string(kInjectedFailure));
  items_[key(service, account)] = std::string(value);
  return {};
}

std::expected<void, std::string> MemorySecretStore::remove(std::string_view service, std::string_view account) {
  if (items_.erase(key(service, account)) == 0) return std::unexpected(std::string(kNoMatchingEntry));
  return {};
}

bool MemorySecretStore::has(std::string_view service, std::string_view account) const {
  return items_.contains(key(service, account));
}
