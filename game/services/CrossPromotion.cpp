#include "game/services/CrossPromotion.h"

#include <cassert>
#include <memory>
#include <nlohmann/json.hpp>

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/input/Keyboard.h"
#include "eng/ui/RawImage.h"
#include "eng/ui/Text.h"
#include "eng/web/Url.h"
#include "eng/web/WebRequest.h"
#include "game/Instance.h"
#include "game/services/WebLinks.h"

namespace game {
namespace {

eng::Ref<CrossPromotion> g_instance;

// A reply is logged whole up to this size; a longer one is cut, with its length, to keep the log
// readable.
constexpr size_t kLoggedBodyBytes = 2000;

// A missing key and a null both give an empty string. Another type comes back as its JSON text, so
// 42 gives "42"; get<std::string>() on it would throw.
std::string Member(const nlohmann::json& reply, const char* key) {
  auto it = reply.find(key);
  if (it == reply.end() || it->is_null()) return {};
  return it->is_string() ? it->get<std::string>() : it->dump();
}

// The two outcomes that are no reply at all; every other finished request is one.
bool IsFailure(eng::WebResult r) { return r == eng::WebResult::ConnectionError || r == eng::WebResult::ProtocolError; }

// Climbs from `self` to the root. Its one use is inside an assert, which vanishes under NDEBUG,
// hence maybe_unused.
[[maybe_unused]] bool IsSelfOrParent(const eng::GameObject& panel, const eng::GameObject& self) {
  for (eng::Transform* t = &self.transform(); t; t = t->parent())
    if (&t->gameObject() == &panel) return true;
  return false;
}

}  // namespace

CrossPromotion* CrossPromotion::Instance() { return FindInstance(g_instance); }

std::optional<PromoReply> CrossPromotion::ReadReply(std::string_view body) {
  const nlohmann::json reply = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!reply.is_object()) return std::nullopt;
  return PromoReply{Member(reply, "title"), Member(reply, "desc"), Member(reply, "game_url"), Member(reply, "image")};
}

void CrossPromotion::Awake() {
  g_instance = eng::Ref<CrossPromotion>(this);
  const eng::BuildSettings& build = eng::Engine::Get().app().build();
  if (gameLink.empty()) gameLink = build.Get(kDeveloperPageSetting);
  // Both paths begin with a slash, so one left at the end of the service address would be doubled.
  const std::string service = eng::Url::TrimTrailingSlashes(build.Get(kServiceSetting));
  // Without this test an empty setting would make baseURL the bare path, and GetPromo's check for
  // an empty address would no longer stop the fetch.
  if (!service.empty()) {
    if (baseURL.empty()) baseURL = service + kPromoPath;
    if (imageURL.empty()) imageURL = service + kImagePath;
  }
}

void CrossPromotion::Start() {
  assert(!(parentObject && IsSelfOrParent(*parentObject, gameObject())) &&
         "the promotion panel must be a separate object below or beside the CrossPromotion component");
  // isPromoShown starts as true; hiding here brings the flag and the panel into step before the
  // fetch begins.
  HideCrossPromo();
  StartCoroutine(GetPromo());
}

void CrossPromotion::Update() {
  if (isPromoShown && eng::Keyboard::GetKeyDown(eng::Key::Escape)) HideCrossPromo();
}

// Lists the references to other objects; a new Ref member has to be added here for `r` to reach
// it.
void CrossPromotion::RemapRefs(eng::RefRemap& r) {
  r(txtGameName);
  r(txtGameDescription);
  r(gameImage);
  r(parentObject);
}

void CrossPromotion::ShowCrossPromo() {
  OnDebugLog("call in show cross promo");
  isPromoShown = true;
  if (parentObject) parentObject->SetActive(true);
}

void CrossPromotion::HideCrossPromo() {
  isPromoShown = false;
  if (parentObject) parentObject->SetActive(false);
}

void CrossPromotion::ButtonClick(const eng::GameObject& button) {
  if (!isPromoShown) return;
  if (button.name() == "Back") HideCrossPromo();
  else if (button.name() == "PlayNow") WebLinks::Open(gameLink);
}

void CrossPromotion::OnDebugLog(const std::string& msg) const {
  if (isLogEnabled) eng::Log::Info(crossPromoTag + msg, &gameObject());
}

void CrossPromotion::ProcessData() {
  if (txtGameName) txtGameName->SetText(gameName);
  if (txtGameDescription) txtGameDescription->SetText(gameDesc);
}

eng::Routine CrossPromotion::GetPromo() {
  const std::string& identifier = eng::Engine::Get().app().identifier();
  OnDebugLog(identifier);
  if (baseURL.empty()) {
    OnDebugLog("no promotion service address in the build settings; nothing fetched");
    co_return;
  }
  // The request is released when this routine ends, whichever way it ends.
  auto request = eng::WebRequest::Get(baseURL + eng::Url::Encode(identifier));
  request->Send();
  while (!request->isDone()) co_await eng::NextFrame{};

  if (IsFailure(request->result())) {
    OnDebugLog(request->error());
    co_return;
  }
  const std::string& body = request->text();
  OnDebugLog(body.size() <= kLoggedBodyBytes
                 ? body
                 : body.substr(0, kLoggedBodyBytes) + "... (" + std::to_string(body.size()) + " bytes)");
  std::optional<PromoReply> reply = ReadReply(body);
  if (!reply) {
    OnDebugLog("the promotion reply is not a JSON object; nothing changed");
    co_return;
  }
  // The picture's name is the server's word for a file below the picture folder: one that would
  // reach another path of the service (the promotion requests themselves, say) is refused.
  if (!eng::Url::StaysBelow(reply->image)) {
    OnDebugLog("the promotion reply's image name leaves the picture folder; nothing changed");
    co_return;
  }
  gameName = std::move(reply->title);
  gameDesc = std::move(reply->desc);
  gameLink = std::move(reply->gameUrl);
  StartCoroutine(GetPromoImage(std::move(reply->image)));
}

eng::Routine CrossPromotion::GetPromoImage(std::string finalUrl) {
  auto request = eng::WebRequest::GetTexture(imageURL + eng::Url::EncodePath(finalUrl));
  request->Send();
  while (!request->isDone()) co_await eng::NextFrame{};

  if (IsFailure(request->result())) {
    OnDebugLog(request->error());
    co_return;
  }
  // Every outcome but a connection or protocol error is a reply: a picture that does not decode
  // is logged and leaves the image as it was, and the title and description appear all the same.
  if (request->result() == eng::WebResult::Success) {
    if (gameImage) gameImage->SetTexture(request->texture());
  } else {
    OnDebugLog(request->error());
  }
  ProcessData();
}

}  // namespace game
