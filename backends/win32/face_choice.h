// The faces that fonts are made of on this system: the one asked for where the system has it,
// else one with its metrics. The agent lays its grid out from the metrics of the face it asks
// for, so a face of other metrics would misplace every cell.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace lentar::backends::win32 {

class FaceChoice {
 public:
  // The face to make fonts of in place of `face` (at most 31 characters): `face` itself
  // when the system has a family of that name, else the first installed family with its
  // metrics ("Liberation Mono", then "Cousine", for "Courier New"), else `face` again, for
  // which the system makes what it has. The system is asked once for each face.
  const std::string& For(std::string_view face);

 private:
  std::map<std::string, std::string, std::less<>> chosen_;
};

}  // namespace lentar::backends::win32
