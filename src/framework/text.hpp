#pragma once
// Building texts from pieces (g++ 12 has no <format>): concat("a ", 1, " b").
#include <sstream>
#include <string>

template <class... Parts>
std::string concat(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}
