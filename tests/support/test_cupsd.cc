// lentar_test_cupsd: the tests' private CUPS print server (PrivateCupsd) for scripts. Starts
// the server, writes the environment of its clients on standard output, one NAME=VALUE line
// each, then an empty line, and keeps the server up until standard input ends. The jobs of
// the queue "cap" are kept in the directory LENTAR_CAPTURE_DIR names.
#include <cstdio>
#include <iostream>

#include "tests/support/private_cupsd.h"

int main() {
  lentar::testing::PrivateCupsd cupsd;
  if (!cupsd.skip_reason().empty()) {
    std::cerr << cupsd.skip_reason() << "\n";
    return 1;
  }
  for (const auto& [name, value] : cupsd.ClientEnvironment())
    std::cout << name << "=" << value << "\n";
  std::cout << "LENTAR_CAPTURE_DIR=" << cupsd.capture_directory() << "\n" << std::endl;
  while (std::cin.ignore(4096))
    continue;
  return 0;
}
