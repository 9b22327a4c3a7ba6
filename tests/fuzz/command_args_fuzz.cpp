// Feeds arbitrary bytes to the command argument decoder, as JSON and as a raw body.
#include <cstddef>
#include <cstdint>

#include "framework/command_args.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Invocation call;
  call.command = "start-camera";
  auto json = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) {
    call.payload = Bytes(data, data + size);
  } else {
    call.payload = std::move(json);
  }
  CommandArgs args(call);
  (void)args.u32("index");
  (void)args.u64("index");
  (void)args.text("url");
  (void)args.optional_u64("chunkSize");
  (void)args.optional_text("fileName");
  (void)args.boolean("flag");
  (void)args.value("x");
  return 0;
}
