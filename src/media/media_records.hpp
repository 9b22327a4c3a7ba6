#pragma once
// The device record of the two listing commands and the microphone format
// record that "start-microphone" answers, with their exact JSON forms.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "framework/json.hpp"

namespace media {

struct MediaDevice {
  std::string id;
  std::string name;
  bool is_default = false;
};

// {"id":..,"name":..,"isDefault":..} in this order.
Json to_json(const MediaDevice& device);
Json to_json(const std::vector<MediaDevice>& devices);

struct MicFormat {
  std::uint32_t sample_rate = 0;
  std::uint16_t channels = 0;
};

// {"sample_rate":..,"channels":..} in this order, nothing else.
Json to_json(const MicFormat& format);

// One record per input device, in order: id = position, the name (or
// "Microphone" when it cannot be read), isDefault = same bytes as `default_name`.
std::vector<MediaDevice> build_microphone_list(const std::vector<std::expected<std::string, std::string>>& names,
                                               const std::optional<std::string>& default_name);

struct CameraRecord {
  std::string index;  // the camera's index as text
  std::string name;
};
// One record per camera, in order; no camera is marked default.
std::vector<MediaDevice> build_camera_list(const std::vector<CameraRecord>& cameras);

}  // namespace media
