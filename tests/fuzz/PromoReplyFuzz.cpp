// Bytes as the promotion service's reply: read as a reply or refused, and the picture's address
// made from a reply stays a web address of the service, inside its picture path.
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
  return 0;
}
