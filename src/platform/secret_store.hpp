#pragma once
// The operating system's protected credential storage, one text value per
// address (service, account). The desktop keyring implements it on Linux;
// MemorySecretStore stands in for it in tests.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

// The store's text for an address that holds no item.
inline constexpr std::string_view kNoMatchingEntry = "No matching entry found in secure storage";

class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // The value, or nullopt when no item has this address.
  virtual std::expected<std::optional<std::string>, std::string> read(std::string_view service,
                                                                      std::string_view account) = 0;
  // Creates the item or replaces its value.
  virtual std::expected<void, std::string> write(std::string_view service, std::string_view account,
                                                 std::string_view value) = 0;
  // Fails with kNoMatchingEntry when no item has this address.
  virtual std::expected<void, std::string> remove(std::string_view service, std::string_view account) = 0;
};
