/*
 * Moves the player's progress between memory and the stored settings. Awake must run first,
 * because it sets the application identifier that prefixes most keys; Load then fills the record
 * and the values in GlobalClass. Afterwards some setters store at once, while others change only
 * memory until the matching save method is called. Save methods also flush the settings, which the
 * plain setters leave to a later save or to the closing of the application.
 */
#include "game/progress/LocalDataManager.h"

#include <charconv>
#include <ctime>

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/settings/StoredSettings.h"
#include "game/Instance.h"
#include "game/flow/GlobalClass.h"
#include "game/flow/MainDirector.h"
#include "game/screens/TutorialManager.h"
#include "game/services/AnalyticsManager.h"

namespace game {
namespace {

eng::Ref<LocalDataManager> g_instance;

eng::StoredSettings& Prefs() { return eng::Engine::Get().app().settings(); }

}  // namespace

LocalDataManager* LocalDataManager::Instance() { return FindInstance(g_instance); }

void LocalDataManager::Awake() {
  g_instance = eng::Ref<LocalDataManager>(this);
  appIdentifier = eng::Engine::Get().app().identifier();
}

// The three upgrade setters store through the manager, which writes the levels of its own record.
// Called on a separate PlayerData, they change that object while the manager stores its own
// values; without a manager only memory changes.
void PlayerData::SetUpgrade1(int level) {
  upgradeValue1 = level;
  if (auto* m = LocalDataManager::Instance()) m->SaveUpgrades();
}
void PlayerData::SetUpgrade2(int level) {
  upgradeValue2 = level;
  if (auto* m = LocalDataManager::Instance()) m->SaveUpgrades();
}
void PlayerData::SetUpgrade3(int level) {
  upgradeValue3 = level;
  if (auto* m = LocalDataManager::Instance()) m->SaveUpgrades();
}

// Stored without a flush, unlike the upgrades.
void LocalDataManager::SetPropIndex(int index) {
  m_DataObject.propIndex = index;
  Prefs().SetInt(Key(kPlayerProp), index);
}

std::string LocalDataManager::RandomPlayerName() { return "player " + std::to_string(eng::Random::Range(0, 99)); }

// The name is cached in GlobalClass, and the settings are read only while that is unset or empty.
// A random name is not stored here, so the next run can draw a different one.
std::string LocalDataManager::PlayerName() {
  std::optional<std::string>& name = GlobalClass::PlayerName;
  if (!name || name->empty()) {
    eng::StoredSettings& prefs = Prefs();
    name = prefs.HasKey(kPlayerNameKey) ? prefs.GetString(kPlayerNameKey, "") : RandomPlayerName();
  }
  // A stored name can itself be empty or a single space, so it is checked again after reading.
  if (name->empty() || *name == " ") name = RandomPlayerName();
  return *name;
}

void LocalDataManager::SetPlayerName(const std::string& name) {
  GlobalClass::PlayerName = name;
  Prefs().SetString(kPlayerNameKey, name);
}

// Asking uses up the answer: the call writes the marker, so true comes once and later calls give
// false, even in the same run.
bool LocalDataManager::IsFirstTime() {
  eng::StoredSettings& prefs = Prefs();
  if (prefs.HasKey(kFirstTimeKey)) return false;
  prefs.SetInt(kFirstTimeKey, 0);
  return true;
}

// The director is told only after Load has returned, when the record is already filled.
void LocalDataManager::InitLocalDataManager() {
  Load();
  if (MainDirector* d = MainDirector::instance()) d->OnDataLoadComplete();
}

void LocalDataManager::Load() {
  eng::StoredSettings& prefs = Prefs();
  GlobalClass::PlayerName = PlayerName();
  GlobalClass::VibrationLevel = prefs.GetInt(Key(kVibLevel), 1);
  GlobalClass::SoundVoulme = prefs.GetInt(Key(kSoundVol), 1);
  int tutorial = prefs.GetInt(Key(kTutorialState), 0);
  // The state is not kept in the record, so it is passed on only if the tutorial manager exists at
  // this moment.
  if (TutorialManager* t = TutorialManager::Instance()) t->currState = tutorial;

  const std::string fallback = GlobalClass::isDebug ? "200000" : "20000";
  std::string creditText = prefs.GetString(Key(kPlayerCredit), fallback);
  int64_t credit = 0;
  // Parsing stops at the first foreign character and reports overflow in ec, so both are checked.
  // "-5" is accepted; "12a", an empty text and 9223372036854775808, one above the largest 64-bit
  // value, are not.
  auto [end, ec] = std::from_chars(creditText.data(), creditText.data() + creditText.size(), credit);
  if (ec != std::errc() || end != creditText.data() + creditText.size() || creditText.empty() || creditText[0] == '+') {
    // An unreadable balance must not stop the boot: play on with the starting balance. The stored
    // text stays as it is until the next credit change stores a good one.
    eng::Log::Warning("LocalDataManager: stored credit \"" + creditText + "\" is not a whole number; using " +
                      fallback);
    std::from_chars(fallback.data(), fallback.data() + fallback.size(), credit);
  }
  m_DataObject.playerCredit = credit;

  m_DataObject.playerLevel = prefs.GetInt(Key(kPlayerLevel), 0);
  eng::Log::Info("Player Level :" + std::to_string(m_DataObject.playerLevel));
  m_DataObject.propIndex = prefs.GetInt(Key(kPlayerProp), 0);
  m_DataObject.upgradeValue1 = prefs.GetInt(Key(kUpgrade1), 1);
  m_DataObject.upgradeValue2 = prefs.GetInt(Key(kUpgrade2), 1);
  m_DataObject.upgradeValue3 = prefs.GetInt(Key(kUpgrade3), 1);

  // This has to follow the reads above, since it stores the sound, vibration and upgrade values
  // they have just set. The credit is not written here.
  if (IsFirstTime()) {
    eng::Log::Info("first time saving");
    SaveSounds();
    SaveUpgrades();
  }
}

void LocalDataManager::SaveTutorialState(int state) {
  Prefs().SetInt(Key(kTutorialState), state);
  Prefs().Save();
}

void LocalDataManager::SaveUpgrades() {
  eng::StoredSettings& prefs = Prefs();
  prefs.SetInt(Key(kUpgrade1), m_DataObject.upgradeValue1);
  prefs.SetInt(Key(kUpgrade2), m_DataObject.upgradeValue2);
  prefs.SetInt(Key(kUpgrade3), m_DataObject.upgradeValue3);
  prefs.Save();
}

void LocalDataManager::OnLevelUp() {
  m_DataObject.playerLevel += 1;
  // Levels run from 0 to 11: after 11 the count reaches 12 and returns to 0. This happens before
  // the report and the store, so neither of them sees 12.
  if (m_DataObject.playerLevel == 12) m_DataObject.playerLevel = 0;
  if (AnalyticsManager* a = AnalyticsManager::Instance()) a->OnLevelUp(m_DataObject.playerLevel);
  Prefs().SetInt(Key(kPlayerLevel), m_DataObject.playerLevel);
  Prefs().Save();
}

// SetPlayerCredit changes only memory, so a new balance lasts once this is called. It is stored as
// decimal text, which holds all 64 bits and is what Load parses.
void LocalDataManager::SaveCredits() {
  Prefs().SetString(Key(kPlayerCredit), std::to_string(m_DataObject.playerCredit));
  Prefs().Save();
}

void LocalDataManager::SaveSounds() {
  Prefs().SetInt(Key(kVibLevel), GlobalClass::VibrationLevel);
  Prefs().SetInt(Key(kSoundVol), GlobalClass::SoundVoulme);
  Prefs().Save();
}

std::string LocalDataManager::FormatPauseTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  // Hours 0 and 12 both show as 12, and 13 shows as 1; AM or PM is chosen from the 24-hour value.
  int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char buf[64];
  // tm_mon counts from 0 and tm_year from 1900, hence the two offsets. Only minutes and seconds
  // are padded to two digits.
  std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900,
                hour12, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
  return buf;
}

void LocalDataManager::OnApplicationQuit() {
  // No flush asked for: the stored settings are written when the application closes.
  Prefs().SetString(Key(kPauseTime), FormatPauseTime(std::time(nullptr)));
}

}  // namespace game
