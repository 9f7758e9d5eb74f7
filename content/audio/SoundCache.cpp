/*
 * Turns a GameClips set into one binary file and back. Storing gathers every byte in memory
 * through a Writer, writes them to a temporary neighbour of the target and renames that into
 * place; loading reads the whole file into memory and lets a Reader take it apart. Both handle the
 * same header first (magic, key, three tempos) and then act as the visitor of VisitSlots, which
 * fixes the order of the clips. The Reader's failure flag is never cleared, and a set is returned
 * only when every byte was consumed without a failure.
 */
#include "content/audio/SoundCache.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "content/SoundsKey.h"
#include "eng/core/Log.h"

namespace content {
namespace {

// Has no terminating zero, so it is compared by size with memcmp. After these 8 bytes, the 16 of
// the key and three 4-byte tempos, the first clip slot begins at byte 36.
constexpr char kMagic[8] = {'B', 'R', 'K', 'S', 'N', 'D', '1', '\n'};

// Every clip of the set in a fixed order, a single clip or a list at a time. Reading and writing
// both walk this, so the file holds exactly what GameClips holds: a clip added to GameClips (and
// AllClips) goes here too, or the round trip of tests/content/audio/SoundCacheTest.cpp fails.
template <class Visit>
void VisitSlots(GameClips& c, Visit&& visit) {
  visit(c.menuBg);
  visit(c.gamePlayBg1);
  visit(c.gamePlayBg2);
  visit(c.touchDown);
  visit(c.obstacleHit);
  visit(c.femaleDistress);
  visit(c.maleDistress);
  visit(c.copDistress);
  visit(c.playerLaugh);
  visit(c.truckEngine);
  visit(c.cameraClicks);
  visit(c.rotor);
  visit(c.footsteps);
  visit(c.winJingle);
  visit(c.lossJingle);
}

class Writer {
 public:
  template <class T>
  void Put(T value) {
    // Copies the value as it lies in memory, so numbers keep the machine's byte order and T must
    // be trivially copyable.
    const auto* p = reinterpret_cast<const char*>(&value);
    bytes_.insert(bytes_.end(), p, p + sizeof value);
  }
  void PutBytes(const void* data, size_t size) {
    const auto* p = static_cast<const char*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  void PutClip(const eng::AudioClip& clip) {
    Put<uint32_t>(static_cast<uint32_t>(clip.name().size()));
    PutBytes(clip.name().data(), clip.name().size());
    Put<int32_t>(clip.frequency());
    Put<int32_t>(clip.channels());
    // The file holds 16-bit samples only. A clip without them is converted from its float samples,
    // clamped first so the cast cannot overflow: 0.5 becomes 16384, 1.7 becomes 32767.
    std::vector<int16_t> pcm = clip.samples16();
    if (pcm.empty()) {
      for (float s : clip.floatSamples())
        pcm.push_back(static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f)));
    }
    // Counts samples over all channels, not frames; the Reader checks that it divides by the
    // channel count.
    Put<uint64_t>(pcm.size());
    PutBytes(pcm.data(), pcm.size() * sizeof(int16_t));
  }
  // A single slot may be empty, so a flag of 1 or 0 goes before the clip.
  void operator()(const eng::AudioClipPtr& clip) {
    Put<uint32_t>(clip ? 1 : 0);
    if (clip) PutClip(*clip);
  }
  // Listed clips carry no such flag, only a count in front, so each pointer must be non-null.
  void operator()(const std::vector<eng::AudioClipPtr>& clips) {
    Put<uint32_t>(static_cast<uint32_t>(clips.size()));
    for (const auto& c : clips) PutClip(*c);
  }
  const std::vector<char>& bytes() const { return bytes_; }

 private:
  std::vector<char> bytes_;
};

class Reader {
 public:
  // Keeps a reference, so the byte vector must outlive the Reader.
  explicit Reader(const std::vector<char>& bytes) : bytes_(bytes) {}
  template <class T>
  bool Get(T& value) {
    return GetBytes(&value, sizeof value);
  }
  bool GetBytes(void* out, size_t size) {
    // at_ never passes the end, so this subtraction cannot wrap, whereas at_ + size could for a
    // huge size.
    if (size > bytes_.size() - at_) return ok_ = false;
    std::memcpy(out, bytes_.data() + at_, size);
    at_ += size;
    return true;
  }
  eng::AudioClipPtr GetClip() {
    uint32_t nameSize = 0;
    int32_t frequency = 0, channels = 0;
    uint64_t count = 0;
    if (!Get(nameSize) || nameSize > 256) return Fail();
    std::string name(nameSize, '\0');
    if (!GetBytes(name.data(), nameSize) || !Get(frequency) || !Get(channels) || !Get(count)) return Fail();
    // Checked before the vector is allocated, so a damaged count cannot ask for more memory than
    // the file could fill. Dividing the bytes left avoids overflow: 10 bytes left allow at most 5
    // samples.
    if (frequency <= 0 || channels <= 0 || count % static_cast<uint64_t>(channels) != 0 ||
        count > (bytes_.size() - at_) / sizeof(int16_t))
      return Fail();
    std::vector<int16_t> pcm(count);
    if (!GetBytes(pcm.data(), count * sizeof(int16_t))) return Fail();
    return eng::AudioClip::FromPcm16(std::move(name), std::move(pcm), frequency, channels);
  }
  void operator()(eng::AudioClipPtr& clip) {
    uint32_t n = 0;
    if (!ok_ || !Get(n) || n > 1) {
      ok_ = false;
      return;
    }
    if (n == 1) clip = GetClip();
  }
  void operator()(std::vector<eng::AudioClipPtr>& clips) {
    uint32_t n = 0;
    if (!ok_ || !Get(n) || n > 1024) {
      ok_ = false;
      return;
    }
    // A clip that fails is still pushed as null, but it ends the loop, and whole() then rejects
    // the set.
    for (uint32_t i = 0; i < n && ok_; ++i) clips.push_back(GetClip());
  }
  // Bytes left over after the last slot count as damage too.
  bool whole() const { return ok_ && at_ == bytes_.size(); }
  bool ok() const { return ok_; }

 private:
  eng::AudioClipPtr Fail() {
    ok_ = false;
    return nullptr;
  }
  const std::vector<char>& bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace

std::filesystem::path SoundCacheFile(const std::filesystem::path& folder) {
  return folder / (std::string("sounds-") + kSoundsKey + ".bin");
}

std::optional<GameClips> LoadSoundCache(const std::filesystem::path& folder) {
  const std::filesystem::path path = SoundCacheFile(folder);
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened, as on a first run, is no damage and logs nothing.
  if (!in) return std::nullopt;
  // One read of the whole file (a few MB): a byte at a time through the stream costs more than
  // the rest of the start's sound work.
  std::vector<char> bytes;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) {
    bytes.resize(static_cast<size_t>(size));
    // After a short read only the bytes that arrived are kept, so the Reader fails at the cut
    // instead of taking the zero filling for data.
    if (!in.read(bytes.data(), size)) bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  }
  Reader r(bytes);
  char magic[sizeof kMagic] = {};
  char key[16] = {};
  GameClips clips;
  if (r.GetBytes(magic, sizeof magic) && std::memcmp(magic, kMagic, sizeof kMagic) == 0 &&
      r.GetBytes(key, sizeof key) && std::memcmp(key, kSoundsKey, sizeof key) == 0 && r.Get(clips.menuBpm) &&
      r.Get(clips.gamePlayBg1Bpm) && r.Get(clips.gamePlayBg2Bpm)) {
    VisitSlots(clips, r);
    if (r.whole()) return clips;
  }
  eng::Log::Warning("Sounds: " + path.string() + " is damaged; the sounds are made again");
  return std::nullopt;
}

bool StoreSoundCache(const std::filesystem::path& folder, const GameClips& clips) {
  static_assert(sizeof kMagic == 8);
  Writer w;
  w.PutBytes(kMagic, sizeof kMagic);
  w.PutBytes(kSoundsKey, 16);
  w.Put(clips.menuBpm);
  w.Put(clips.gamePlayBg1Bpm);
  w.Put(clips.gamePlayBg2Bpm);
  // VisitSlots takes a mutable set because the Reader fills it; the Writer only reads, so the cast
  // changes nothing.
  VisitSlots(const_cast<GameClips&>(clips), w);

  std::error_code ec;
  // The result is not checked here: without the folder, opening the file below fails and is
  // reported there.
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path path = SoundCacheFile(folder);
  // The process id keeps two processes storing at once from writing into the same temporary file.
  const std::filesystem::path aside = path.string() + ".part-" + std::to_string(::getpid());
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    out.write(w.bytes().data(), static_cast<std::streamsize>(w.bytes().size()));
    // Closing flushes the buffer, so the test below also catches errors that show up only then,
    // such as a full disk.
    out.close();
    if (!out) {
      std::filesystem::remove(aside, ec);
      eng::Log::Warning("Sounds: cannot keep the sounds in " + folder.string() + "; the next start makes them again");
      return false;
    }
  }
  std::filesystem::rename(aside, path, ec);
  if (ec) {
    std::filesystem::remove(aside, ec);
    eng::Log::Warning("Sounds: cannot keep the sounds in " + path.string() + ": " + ec.message());
    return false;
  }
  // Other builds' sounds: nothing reads them any more.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // Temporary files are spared, since another process may still be writing one.
    if (name.rfind("sounds-", 0) == 0 && entry.path() != path && name.find(".part-") == std::string::npos)
      std::filesystem::remove(entry.path(), ec);
  }
  return true;
}

}  // namespace content
