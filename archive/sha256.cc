/*
 * Computes SHA-256 with functions looked up by name in a shared library at run time. The first use
 * runs the lookup, and its outcome, good or bad, stays in one static that all hashes share. Each
 * Sha256 object then carries its own running state, filled by Update and read out by HexDigest.
 */
#include "archive/sha256.h"

#include <nettle/sha2.h>

#include "archive/archive_error.h"
#include "system/loadable_module.h"

namespace lentar::archive {
namespace {

// The library by the major version of its interface, as the system's loader would find it.
constexpr char kLibraryName[] = "libnettle.so.8";

struct Functions {
  decltype(&::nettle_sha256_init) init = nullptr;
  decltype(&::nettle_sha256_update) update = nullptr;
  decltype(&::nettle_sha256_digest) digest = nullptr;
  std::string why;  // empty when every function was found
};

// Runs once; the library stays loaded after `library` goes.
Functions Load() {
  Functions functions;
  system::LoadableModule library({kLibraryName});
  functions.init = library.Function<decltype(&::nettle_sha256_init)>("nettle_sha256_init");
  functions.update = library.Function<decltype(&::nettle_sha256_update)>("nettle_sha256_update");
  functions.digest = library.Function<decltype(&::nettle_sha256_digest)>("nettle_sha256_digest");
  if (functions.init == nullptr || functions.update == nullptr || functions.digest == nullptr)
    functions.why = "the hash library cannot be loaded: " + library.failure();
  return functions;
}

// Load records a failure instead of throwing, so the static is initialised even then: later calls
// throw the same message without trying the library again.
const Functions& Nettle() {
  static const Functions functions = Load();
  if (!functions.why.empty())
    throw ArchiveError(functions.why);
  return functions;
}

}  // namespace

struct Sha256::Context {
  sha256_ctx state;
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
  Nettle().init(&context_->state);
}

// Defaulted here, where Context is complete, because unique_ptr cannot delete an incomplete type.
Sha256::~Sha256() = default;

void Sha256::Update(const unsigned char* data, std::size_t size) {
  Nettle().update(&context_->state, size, data);
}

std::string Sha256::HexDigest() {
  unsigned char digest[SHA256_DIGEST_SIZE];
  Nettle().digest(&context_->state, sizeof digest, digest);
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  // High half first: the byte 0x3f gives 3 and then 15, so "3f".
  for (const unsigned char byte : digest) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

std::string Sha256Of(std::string_view bytes) {
  Sha256 hash;
  hash.Update(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return hash.HexDigest();
}

}  // namespace lentar::archive
