// Bytes as a level definition: the reader either rejects them with a message (and, for bad JSON,
// a line and column) or gives a definition within the level limits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "eng/core/Log.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelJson.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const game::LevelJsonParse json = game::ParseLevelJson(text);
  if (!json.root && (json.line < 1 || json.column < 1 || json.message.empty())) __builtin_trap();

  const game::LevelDefinitionResult read = game::ParseLevelDefinition(text, "Fuzz");
  if (!read) {
    if (read.error.empty()) __builtin_trap();
    return 0;
  }
  if (!json.root) __builtin_trap();  // a definition is read from well-formed JSON only
  const game::LevelDefinition& def = *read.definition;
  const size_t counts[] = {def.trackPieces.size(), def.trackProps.size(), def.aiChars.size(), def.camChars.size()};
  for (size_t i = 0; i < std::size(counts); ++i)
    if (counts[i] > game::kLevelCountLimits[i].most) __builtin_trap();
  return 0;
}
