// The synthesised sounds kept on disk: a kept set reads back as the very clips that were made, a
// file that does not read back whole is never used, and other builds' files go.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/audio/GameAudio.h"
#include "content/audio/SoundCache.h"
#include "eng/core/Log.h"
#include "tests/support/TestEngine.h"

namespace {

// The binary flag keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// vector, not an error, so a test that depends on the contents must check the size itself.
std::vector<char> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating matters because the damaged versions are mostly shorter than the file they replace,
// and an old tail would otherwise remain. The stream is a temporary, so the file is flushed and
// closed before the next statement loads it.
void WriteAll(const std::filesystem::path& p, const std::vector<char>& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(SoundCache, KeptSoundsReadBackAsTheClipsThatWereMade) {
  testing_support::TempDir dir;
  const std::filesystem::path folder = dir.Path() / "cache" / "sounds";  // made when first written
  const content::GameClips& made = content::Clips();
  // This has to come before the store: it checks that a folder which does not exist yet is an
  // ordinary miss.
  EXPECT_FALSE(content::LoadSoundCache(folder)) << "nothing kept yet";
  ASSERT_TRUE(content::StoreSoundCache(folder, made));
  std::optional<content::GameClips> kept = content::LoadSoundCache(folder);
  ASSERT_TRUE(kept);

  // The tempos are compared exactly, without a tolerance, so they must come back unrounded.
  EXPECT_EQ(kept->menuBpm, made.menuBpm);
  EXPECT_EQ(kept->gamePlayBg1Bpm, made.gamePlayBg1Bpm);
  EXPECT_EQ(kept->gamePlayBg2Bpm, made.gamePlayBg2Bpm);
  // Clips are paired by position, so the sizes must match before the loop may index b by a's
  // count.
  const std::vector<eng::AudioClipPtr> a = content::AllClips(made), b = content::AllClips(*kept);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    // A fatal check, because the lines below dereference this pointer.
    ASSERT_TRUE(b[i]) << a[i]->name() << " is missing from the kept set";
    SCOPED_TRACE(a[i]->name());
    EXPECT_EQ(b[i]->name(), a[i]->name());
    EXPECT_EQ(b[i]->frequency(), a[i]->frequency());
    EXPECT_EQ(b[i]->channels(), a[i]->channels());
    EXPECT_EQ(b[i]->frames(), a[i]->frames());
    EXPECT_EQ(b[i]->length(), a[i]->length());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole sample arrays.
    EXPECT_TRUE(b[i]->samples16() == a[i]->samples16()) << "the samples differ";
  }
}

TEST(SoundCache, AFileThatDoesNotReadBackWholeIsMadeAgain) {
  testing_support::TempDir dir;
  ASSERT_TRUE(content::StoreSoundCache(dir.Path(), content::Clips()));
  const std::filesystem::path file = content::SoundCacheFile(dir.Path());
  const std::vector<char> good = ReadAll(file);
  // Guarantees that every fixed offset below, such as 10, 20 and 36, exists in the file.
  ASSERT_GT(good.size(), 1000u);

  struct Case {
    const char* what;
    std::vector<char> bytes;
  };
  // The edits rely on the header layout: 8 bytes of magic at 0 to 7, a 16-byte key at 8 to 23,
  // three 4-byte tempos at 24 to 35, then the first clip count at 36. Byte 10 is therefore inside
  // the key, and a cut at 20 ends partway through it. A change to the layout must be followed
  // here.
  std::vector<char> flippedMagic = good, flippedKey = good, longer = good;
  flippedMagic[0] ^= 1;
  flippedKey[10] ^= 1;
  longer.push_back(0);
  std::vector<char> hugeCount = good;
  // The first slot's clip count (after magic, key and three tempos) claims two clips.
  hugeCount[8 + 16 + 12] = 2;
  const std::vector<Case> cases = {
      {"empty", {}},
      {"cut short in the header", std::vector<char>(good.begin(), good.begin() + 20)},
      {"cut short in the samples", std::vector<char>(good.begin(), good.begin() + good.size() / 2)},
      {"one byte short", std::vector<char>(good.begin(), good.end() - 1)},
      {"one byte long", longer},
      {"another format", flippedMagic},
      {"another build's key inside", flippedKey},
      {"a single clip's slot counting two", hugeCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(file, c.bytes);
    // A new capture for each case, so a message logged for an earlier one cannot satisfy this one.
    eng::LogCapture log;
    EXPECT_FALSE(content::LoadSoundCache(dir.Path()));
    EXPECT_TRUE(log.ContainsSubstring("is damaged; the sounds are made again"));
  }
  // Storing again replaces the damaged file with a whole one.
  ASSERT_TRUE(content::StoreSoundCache(dir.Path(), content::Clips()));
  // Byte equality also means that storing the same clips twice writes the same file, with nothing
  // in it that varies from one write to the next.
  EXPECT_TRUE(ReadAll(file) == good);
  EXPECT_TRUE(content::LoadSoundCache(dir.Path()));
}

TEST(SoundCache, OtherBuildsFilesAreNeverReadAndGoWhenThisBuildKeepsItsOwn) {
  testing_support::TempDir dir;
  ASSERT_TRUE(content::StoreSoundCache(dir.Path(), content::Clips()));
  const std::filesystem::path mine = content::SoundCacheFile(dir.Path());
  const std::filesystem::path other = dir.Path() / "sounds-0123456789abcdef.bin";
  // The renamed file still holds exactly what this build wrote, so its name alone must be enough
  // to have it passed over.
  std::filesystem::rename(mine, other);
  EXPECT_FALSE(content::LoadSoundCache(dir.Path())) << "another build's sounds are not this build's";
  WriteAll(dir.Path() / "unrelated.txt", {'x'});

  ASSERT_TRUE(content::StoreSoundCache(dir.Path(), content::Clips()));
  EXPECT_TRUE(std::filesystem::exists(mine));
  EXPECT_FALSE(std::filesystem::exists(other));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "unrelated.txt")) << "only sound files are removed";
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) left.push_back(e.path().filename().string());
  // The two are this build's own file and unrelated.txt. Only the count is compared, since
  // directory order is unspecified.
  EXPECT_EQ(left.size(), 2u) << "no part-written file stays behind";
}

TEST(SoundCache, AFolderThatCannotBeWrittenKeepsNothingAndSaysSo) {
  testing_support::TempDir dir;
  WriteAll(dir.Path() / "file", {'x'});  // a file where the folder should be
  eng::LogCapture log;
  EXPECT_FALSE(content::StoreSoundCache(dir.Path() / "file", content::Clips()));
  EXPECT_TRUE(log.ContainsSubstring("cannot keep the sounds"));
}
