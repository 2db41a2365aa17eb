/*
 * Computes SHA-256 with nettle functions looked up at run time, the nettle header giving only
 * their types and sizes. One macro list makes both the pointer members and the code that resolves
 * them, so the two cannot drift apart. Each operation fetches the table through Nettle(), which
 * throws when loading failed.
 */
#include <nettle/sha2.h>

#include <stdexcept>

#include "system/library_functions.h"
#include "system/sha256.h"

namespace lentar::system {
namespace {

#define LENTAR_NETTLE_FUNCTIONS(F) \
  F(nettle_sha256_init)            \
  F(nettle_sha256_update)          \
  F(nettle_sha256_digest)

struct NettleFunctions {
  LENTAR_NETTLE_FUNCTIONS(LENTAR_FUNCTION_POINTER)
  void Resolve(FunctionResolver& resolve) { LENTAR_NETTLE_FUNCTIONS(LENTAR_RESOLVE_FUNCTION) }
};

// The library by the major version of its interface, as the system's loader would find it.
const NettleFunctions& Nettle() {
  const auto& loaded = LoadLibraryFunctions<NettleFunctions>("libnettle.so.8");
  if (loaded.get() == nullptr)
    throw std::runtime_error("the hash library cannot be loaded: " + loaded.failure);
  return *loaded.get();
}

}  // namespace

struct Sha256::Context {
  sha256_ctx state;
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
  Nettle().nettle_sha256_init(&context_->state);
}

// Defined here because unique_ptr can delete Context only where the type is complete.
Sha256::~Sha256() = default;

void Sha256::Update(const unsigned char* data, std::size_t size) {
  Nettle().nettle_sha256_update(&context_->state, size, data);
}

std::string Sha256::HexDigest() {
  unsigned char digest[SHA256_DIGEST_SIZE];
  // Writing the digest also resets nettle's state, so the object can hash again without another
  // init.
  Nettle().nettle_sha256_digest(&context_->state, sizeof digest, digest);
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : digest) {
    // High four bits first: the byte 0xA7 gives "a7".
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

}  // namespace lentar::system
