#pragma once
// libcurl, loaded when the first web request starts rather than with the game: most sessions make
// none, and the library with the TLS and directory libraries it brings costs a climb about 8 MB
// of memory once loaded and initialised.
#include <curl/curl.h>

namespace fc {

// Every function the driver calls, named once: each becomes a member (curl_easy_init as
// easy_init) bound by name when the library loads.
#define FC_CURL_FUNCTIONS(X)                                                                              \
  X(global_init) X(multi_init) X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle) X(multi_perform) \
  X(multi_info_read) X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo) X(easy_strerror) X(slist_append)   \
  X(slist_free_all)

struct CurlLibrary {
#define FC_CURL_MEMBER(name) decltype(&curl_##name) name = nullptr;
  FC_CURL_FUNCTIONS(FC_CURL_MEMBER)
#undef FC_CURL_MEMBER
};

// The loaded and initialised library; null (logged once) when it cannot be had.
const CurlLibrary* LoadCurl();

}  // namespace fc
