/*
 * Opens the curl shared library at run time and fills a table of function pointers by symbol name.
 * Every name must bind and the global initialisation must succeed, otherwise callers get null.
 */
#include "platform/services/CurlLibrary.h"

#include <dlfcn.h>

#include <optional>
#include <type_traits>

#include "platform/core/Log.h"

namespace fc {
namespace {

constexpr const char* kLibrary = "libcurl.so.4";

std::optional<CurlLibrary> Load() {
  // Never closed: curl keeps threads and global state for the life of the process.
  void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    LogError("web requests: {} cannot be loaded ({}); requests fail", kLibrary, dlerror());
    return std::nullopt;
  }
  CurlLibrary lib;
  bool complete = true;
  // The cast takes its type from the member being filled. A missing name does not stop the
  // binding, so the log names each one that is absent.
  auto bind = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
    if (!function) {
      LogError("web requests: {} has no {}; requests fail", kLibrary, name);
      complete = false;
    }
  };
#define FC_CURL_BIND(name) bind(lib.name, "curl_" #name);
  FC_CURL_FUNCTIONS(FC_CURL_BIND)
#undef FC_CURL_BIND
  if (!complete) return std::nullopt;
  if (lib.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    LogError("web requests: libcurl could not be initialised; requests fail");
    return std::nullopt;
  }
  return lib;
}

}  // namespace

// The static runs Load once, on the first call, and keeps a failure as well as a success.
const CurlLibrary* LoadCurl() {
  static const std::optional<CurlLibrary> lib = Load();
  return lib ? &*lib : nullptr;
}

}  // namespace fc
