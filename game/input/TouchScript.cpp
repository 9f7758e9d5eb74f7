#include "game/input/TouchScript.h"

namespace game {
bool TouchScript::isPopupPresent = false;
}
