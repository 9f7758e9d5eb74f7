#pragma once
// The cross-promotion client: once per start it asks the maker's promotion service which other
// game to show (keyed by the application identifier), downloads that game's picture, and fills
// the promotion panel with title, description and picture. The panel opens with ShowCrossPromo
// (a scene button); "Back" and Escape close it, "PlayNow" opens the promoted game's store page.
//
//   GET <crossPromotionBaseUrl>/api/v1/getpromo/<identifier>  ->  {"title", "desc", "game_url", "image"}
//   GET <crossPromotionBaseUrl>/upload/<image>                ->  PNG or JPEG
//
// A failure (no connection, an HTTP error, a reply that is not a JSON object) is logged with the
// tag when logging is on and leaves everything else as it was: after a failed reply the panel
// keeps its scene texts and "PlayNow" opens the developer page; after a failed picture request
// the reply's link is in effect but its texts are not shown. A picture that arrives but does not
// decode still counts as a reply: it is logged, the image stays as it was, and the title and
// description are shown. There is no
// retry. Without a service address in the build settings nothing is fetched.
//
// The panel object must not be the component's own object or one of its parents: hiding the
// panel would stop the fetch and the Escape check with it.
#include <optional>
#include <string>
#include <string_view>

#include "eng/core/Component.h"
#include "eng/core/GameObject.h"

namespace eng {
class RawImage;
class Text;
}  // namespace eng

namespace game {

// What the promotion service answered, member by member: "" for a member that is absent or null,
// the JSON spelling of one that is not a text.
struct PromoReply {
  std::string title;    // "title"
  std::string desc;     // "desc"
  std::string gameUrl;  // "game_url"
  std::string image;    // "image", the picture's name under the service's picture path
};

class CrossPromotion : public eng::Component {
 public:
  ENG_COMPONENT(CrossPromotion)

  static constexpr const char* kServiceSetting = "crossPromotionBaseUrl";
  static constexpr const char* kDeveloperPageSetting = "moreGamesAndroid";
  static constexpr const char* kPromoPath = "/api/v1/getpromo/";
  static constexpr const char* kImagePath = "/upload/";

  static CrossPromotion* Instance();
  // The reply of the promotion request; absent when the body is not one JSON object.
  static std::optional<PromoReply> ReadReply(std::string_view body);

  void Awake() override;
  void Start() override;
  void Update() override;
  void RemapRefs(eng::RefRemap& r) override;

  void ShowCrossPromo();
  void HideCrossPromo();
  // The panel's buttons, told apart by the button's object name.
  void ButtonClick(const eng::GameObject& button);
  // Writes crossPromoTag + msg to the log when isLogEnabled, else nothing.
  void OnDebugLog(const std::string& msg) const;
  // Shows the fetched title and description.
  void ProcessData();

  eng::Routine GetPromo();
  eng::Routine GetPromoImage(std::string finalUrl);

  bool isLogEnabled = false;
  eng::Ref<eng::Text> txtGameName;
  eng::Ref<eng::Text> txtGameDescription;
  eng::Ref<eng::RawImage> gameImage;
  eng::Ref<eng::GameObject> parentObject;
  bool isPromoShown = true;
  std::string gameName;
  std::string gameDesc;
  // Filled from the build settings when the component wakes, unless the scene already set them.
  std::string gameLink;
  std::string baseURL;
  std::string imageURL;
  std::string crossPromoTag = "CrossPromo : ";
};

}  // namespace game
