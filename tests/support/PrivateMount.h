#pragma once
// A small file system of its own for tests of a player's machine: a tmpfs mounted in a private
// mount namespace, in a child process, so it can be filled up or made read-only without touching
// anything else. Needs the rights to make a mount namespace (root, or a user namespace); where
// they are missing the test skips with the reason.
#include <filesystem>
#include <functional>
#include <string>

namespace testing_support {

struct PrivateMountRun {
  bool available = false;  // false: no private mount could be made (see `why`)
  std::string why;
  std::string failures;  // what the body found wrong, one line each; empty when all held
};

// Runs `body` in a child process with a fresh tmpfs of `bytes` mounted at a scratch folder.
// The body returns its failures (empty when all held); it must not use gtest's assertions.
PrivateMountRun RunOnPrivateMount(size_t bytes, const std::function<std::string(const std::filesystem::path&)>& body);

// Inside a body: fills the mount until no byte is left (returns the filler's path) ...
std::filesystem::path FillUp(const std::filesystem::path& mount);
// ... and switches it between read-only and writable. False when the kernel refuses.
bool SetReadOnly(const std::filesystem::path& mount, bool readOnly);

// Collects failures in a body: Check(cond, "what should hold").
class Failures {
 public:
  void Check(bool ok, const std::string& what) {
    if (!ok) text_ += what + "\n";
  }
  std::string Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace testing_support
