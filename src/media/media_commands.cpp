// Start-up wiring of the capture back-ends.
#include "media/media_commands.hpp"

#include "media/capture_backends.hpp"

namespace media {

void register_backends(StateRegistry& state) { state.manage(installed_backends()); }

}  // namespace media
