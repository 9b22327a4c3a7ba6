// The asset server's port: owned on 127.0.0.1 and ::1 alike, so that
// "http://localhost:<port>" reaches this app whichever family is tried first.
#include "framework/local_server.hpp"

#include <gtest/gtest.h>

namespace {

// Whether a client connects to `family`'s loopback at `port`.
bool connects(GSocketFamily family, std::uint16_t port) {
  GPtr<GSocket> client(g_socket_new(family, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr));
  if (!client) return false;
  GPtr<GInetAddress> loopback(g_inet_address_new_loopback(family));
  GPtr<GSocketAddress> address(g_inet_socket_address_new(loopback.get(), port));
  return g_socket_connect(client.get(), address.get(), nullptr, nullptr);
}

TEST(LoopbackPort, IsOwnedOnBothFamilies) {
  auto picked = pick_free_port();
  ASSERT_TRUE(picked) << picked.error();
  ASSERT_NE(picked->port, 0);
  EXPECT_TRUE(connects(G_SOCKET_FAMILY_IPV4, picked->port));
  if (!ipv6_loopback_available()) GTEST_SKIP() << "needs an IPv6 loopback (this machine has no ::1)";
  ASSERT_TRUE(picked->socket_v6);
  EXPECT_TRUE(connects(G_SOCKET_FAMILY_IPV6, picked->port));
  // Nobody else can take either half while the app holds it.
  EXPECT_FALSE(claim_loopback_port(picked->port, false));
  auto other = claim_loopback_port(0, false);
  ASSERT_TRUE(other);
}

TEST(LoopbackPort, APortTakenOnIpv6IsRefusedAndNotPicked) {
  if (!ipv6_loopback_available()) GTEST_SKIP() << "needs an IPv6 loopback (this machine has no ::1)";
  // Someone else listens on [::1]:P while 127.0.0.1:P is free.
  auto squatter = claim_loopback_port(0, true);
  ASSERT_TRUE(squatter) << squatter.error();
  const auto port = squatter->port;
  squatter->socket.reset();  // frees 127.0.0.1:P, keeps [::1]:P
  auto clash = claim_loopback_port(port, true);
  ASSERT_FALSE(clash);
  EXPECT_TRUE(clash.error().starts_with("[::1]:" + std::to_string(port) + ": ")) << clash.error();
  for (int i = 0; i < 20; ++i) {
    auto picked = pick_free_port();
    ASSERT_TRUE(picked) << picked.error();
    EXPECT_NE(picked->port, port);
    EXPECT_TRUE(picked->socket_v6);
  }
}

}  // namespace
