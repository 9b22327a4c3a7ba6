#include "lib/run.hpp"

#include <cstdio>

namespace app {

int run(int, char**) {
  std::fputs("zentrova-one: the window is not built yet\n", stderr);
  return 0;
}

}  // namespace app
