// SHA-256, of the archive journal's lines and of its files: by libnettle on POSIX, which is
// opened when the first hash is made (linked in, it would cost every job about 0.1 ms of
// start-up, also the jobs that write no archive: 3 % of a one-page PDF job).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace lentar::system {

class Sha256 {
 public:
  // Throws std::runtime_error when the system's hash cannot be had (libnettle missing).
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(const unsigned char* data, std::size_t size);
  // The hash of the bytes given since the last digest, in 64 lower-case hexadecimal digits;
  // the next bytes begin a new hash.
  std::string HexDigest();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

// The hash of `bytes`.
std::string Sha256Of(std::string_view bytes);

}  // namespace lentar::system
