// Bytes as the promotion service's reply: read as a reply or refused, and the picture's address
// made from a reply stays a web address of the service, inside its picture path: no query or
// fragment, and for a name the client takes, no dot segment once the server decodes the path.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "eng/web/Url.h"
#include "game/services/CrossPromotion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const std::optional<game::PromoReply> reply = game::CrossPromotion::ReadReply(body);
  if (!reply) return 0;
  const std::string base = "https://promo.example.org/upload/";
  const std::string url = base + eng::Url::EncodePath(reply->image);
  if (!eng::Url::IsHttp(url)) __builtin_trap();
  for (char c : url.substr(base.size()))
    if (c == '?' || c == '#' || static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f)
      __builtin_trap();
  if (!eng::Url::StaysBelow(reply->image)) return 0;
  // What a server sees: the path after the picture folder with its escapes decoded once.
  std::string path;
  const std::string sent = url.substr(base.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    if (sent[i] == '%' && i + 2 < sent.size()) {
      path += static_cast<char>(std::stoi(sent.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += sent[i];
    }
  }
  if (!path.empty() && (path.front() == '/' || path.front() == '\\')) __builtin_trap();
  size_t from = 0;
  for (size_t i = 0; i <= path.size(); ++i)
    if (i == path.size() || path[i] == '/' || path[i] == '\\') {
      const std::string segment = path.substr(from, i - from);
      if (segment == "." || segment == "..") __builtin_trap();
      from = i + 1;
    }
  return 0;
}
