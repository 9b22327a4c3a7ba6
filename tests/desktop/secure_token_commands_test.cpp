/*
 * Exercises the token commands as the page calls them, with the in-memory store behind them:
 * success without a value is JSON null, and failures are plain error text.
 */
#include <gtest/gtest.h>

#include "desktop/desktop_commands.hpp"
#include "fake_app_handle.hpp"

namespace {

TEST(SecureTokenCommands, StoreReadDeleteAsThePageSeesThem) {
  FakeAppHandle app;
  use_services(app, std::make_shared<MemorySecretStore>(), nullptr);
  const std::string service = "zentrova-one", account = "zentrova-one:accessToken";
  // Longer than the 2000 bytes the token store keeps in a single item, so any splitting must stay
  // invisible to the page.
  std::string token(4500, 't');

  EXPECT_EQ(*desktop::get_secure_token(app, service, account), Json(nullptr));
  EXPECT_EQ(*desktop::store_secure_token(app, service, account, token), Json(nullptr));
  EXPECT_EQ(*desktop::get_secure_token(app, service, account), Json(token));
  EXPECT_EQ(*desktop::delete_secure_token(app, service, account), Json(nullptr));
  EXPECT_EQ(*desktop::get_secure_token(app, service, account), Json(nullptr));
  auto again = desktop::delete_secure_token(app, service, account);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), "No matching entry found in secure storage");
}

TEST(SecureTokenCommands, WithoutServicesAnswerTheMissingStateText) {
  // use_services is left out on purpose: the lookup of the services itself has to fail.
  FakeAppHandle app;
  auto got = desktop::get_secure_token(app, "s", "a");
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error(), "state not managed for this command");
}

}  // namespace
