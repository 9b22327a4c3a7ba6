/*
 * Keeps the table from ids to shared peer connections and declares the function that registers the
 * commands working on it. create() adds an entry, find() shares it out and close() removes it.
 */
#pragma once
// The page's native peer connections by id, and their commands.
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "framework/app_handle.hpp"
#include "media/webrtc/peer_connection.hpp"

class CommandTable;

namespace media::webrtc {

class RtcConnections {
 public:
  explicit RtcConnections(std::unique_ptr<PeerConnectionFactory> factory);
  ~RtcConnections();  // closes every connection (quit)
  RtcConnections(const RtcConnections&) = delete;
  RtcConnections& operator=(const RtcConnections&) = delete;

  std::expected<std::string, std::string> create(AppHandle& app, const Configuration& config);
  std::expected<std::shared_ptr<PeerConnection>, std::string> find(std::string_view id);
  bool close(std::string_view id);
  std::size_t size();

 private:
  std::unique_ptr<PeerConnectionFactory> factory_;
  // Guards next_ and connections_. factory_ is set in the constructor and used without it.
  std::mutex mutex_;
  std::uint64_t next_ = 0;
  std::map<std::string, std::shared_ptr<PeerConnection>> connections_;
};

void register_rtc_commands(CommandTable& table);

}  // namespace media::webrtc
