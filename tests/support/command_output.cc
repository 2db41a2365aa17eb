/*
 * Runs shell commands through a pipe and collects their output, and quotes text for use in them.
 */
#include "tests/support/command_output.h"

#include <sys/wait.h>

#include <cstdio>
#include <stdexcept>

namespace lentar::testing {

std::string CommandOutput(const std::string& command) {
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr)
    throw std::runtime_error("cannot run " + command);
  std::string out;
  char buffer[4096];
  std::size_t n = 0;
  // Appending by count keeps zero bytes, so binary output comes through whole.
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    out.append(buffer, n);
  const int status = ::pclose(pipe);
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("failed: " + command);
  return out;
}

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    // Nothing can be escaped inside single quotes, so the quotes are closed and reopened around
    // it: it's becomes 'it'\''s'.
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

}  // namespace lentar::testing
