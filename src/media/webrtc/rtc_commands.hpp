#pragma once
// The page's native peer connections by id, and their commands.
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "framework/app_handle.hpp"
#include "media/webrtc/peer_connection.hpp"

class CommandTable;

namespace media::webrtc {

// The sound server's name of the microphone at an index of "list-microphones".
using MicrophoneNames = std::function<std::expected<std::string, std::string>(unsigned index)>;

class RtcConnections {
 public:
  explicit RtcConnections(std::unique_ptr<PeerConnectionFactory> factory, MicrophoneNames microphones = {});
  ~RtcConnections();  // closes every connection (quit)
  RtcConnections(const RtcConnections&) = delete;
  RtcConnections& operator=(const RtcConnections&) = delete;

  std::expected<std::string, std::string> create(AppHandle& app, const Configuration& config);
  std::expected<std::shared_ptr<PeerConnection>, std::string> find(std::string_view id);
  bool close(std::string_view id);
  // The page went away (reload, sign-out, window closed): every connection and its media ends.
  void close_all();
  std::size_t size();
  std::expected<std::string, std::string> microphone_name(unsigned index);

 private:
  std::unique_ptr<PeerConnectionFactory> factory_;
  MicrophoneNames microphones_;
  std::mutex mutex_;
  std::uint64_t next_ = 0;
  std::map<std::string, std::shared_ptr<PeerConnection>> connections_;
};

void register_rtc_commands(CommandTable& table);

}  // namespace media::webrtc
