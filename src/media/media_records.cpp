/*
 * Builds the device lists from raw names and camera records, and turns devices and the microphone
 * format into the JSON the commands answer with. The builders keep their input's order, and the
 * list form of to_json applies the single-device form to each element.
 */
#include "media/media_records.hpp"

namespace media {

Json to_json(const MediaDevice& device) {
  Json out = Json::object();
  out["id"] = device.id;
  out["name"] = device.name;
  out["isDefault"] = device.is_default;
  return out;
}

Json to_json(const std::vector<MediaDevice>& devices) {
  Json out = Json::array();
  for (const auto& d : devices) out.push_back(to_json(d));
  return out;
}

Json to_json(const MicFormat& format) {
  Json out = Json::object();
  out["sample_rate"] = format.sample_rate;
  out["channels"] = format.channels;
  return out;
}

std::vector<MediaDevice> build_microphone_list(const std::vector<std::expected<std::string, std::string>>& names,
                                               const std::optional<std::string>& default_name) {
  std::vector<MediaDevice> out;
  out.reserve(names.size());
  std::size_t position = 0;
  for (const auto& name : names) {
    MediaDevice d;
    d.name = name ? *name : std::string("Microphone");
    // An unreadable name still uses up a position, so ids keep matching the host's device order,
    // which microphone_capture_loop indexes.
    d.id = std::to_string(position++);
    // Matching is by name alone, so two devices that share the default's name are both marked.
    d.is_default = default_name && *default_name == d.name;
    out.push_back(std::move(d));
  }
  return out;
}

std::vector<MediaDevice> build_camera_list(const std::vector<CameraRecord>& cameras) {
  std::vector<MediaDevice> out;
  out.reserve(cameras.size());
  for (const auto& c : cameras) out.push_back(MediaDevice{c.index, c.name, false});
  return out;
}

}  // namespace media
