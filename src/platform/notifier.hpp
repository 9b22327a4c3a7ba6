#pragma once
// Desktop notifications: one title and body, no icon, sound or actions.
#include <expected>
#include <string>
#include <string_view>

class Notifier {
 public:
  virtual ~Notifier() = default;
  // Fails with the notification service's own error text.
  virtual std::expected<void, std::string> notify(std::string_view title, std::string_view body) = 0;
};
