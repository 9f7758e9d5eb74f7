/*
 * Forks a child that mounts a small tmpfs in its own mount namespace, runs the test body there and
 * sends the resulting text back over a pipe. The parent turns that text and the exit status into a
 * PrivateMountRun. The other two functions act on the mount from inside the body.
 */
#include "tests/support/PrivateMount.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "tests/support/TestEngine.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {
constexpr int kUnavailable = 77;
}

PrivateMountRun RunOnPrivateMount(size_t bytes, const std::function<std::string(const fs::path&)>& body) {
  PrivateMountRun run;
  TempDir scratch;
  const fs::path mount = scratch.Path() / "mnt";
  fs::create_directories(mount);
  int fds[2];
  if (pipe(fds) != 0) {
    run.why = "no pipe";
    return run;
  }
  pid_t pid = fork();
  if (pid < 0) {
    run.why = "no fork";
    return run;
  }
  if (pid == 0) {
    close(fds[0]);
    auto say = [&](const std::string& text) {
      size_t done = 0;
      while (done < text.size()) {
        ssize_t n = write(fds[1], text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
    };
    const std::string options = "size=" + std::to_string(bytes);
    // Mounts turn private before the tmpfs is added, otherwise it could propagate back to the
    // parent's namespace.
    if (unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", mount.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      say(std::string("cannot make a private tmpfs: ") + std::strerror(errno));
      _exit(kUnavailable);
    }
    std::string failures = body(mount);
    say(failures);
    // _exit skips destructors, so the scratch directory is removed by the parent alone.
    _exit(0);
  }
  // With this write end left open, the read loop would never see end of file. Reading comes before
  // waitpid because a child blocked on a full pipe could not exit.
  close(fds[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kUnavailable) {
    run.why = text;
    return run;
  }
  run.available = true;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    text += "the child ended with status " + std::to_string(status) + "\n";
  run.failures = text;
  return run;
}

fs::path FillUp(const fs::path& mount) {
  fs::path filler = mount / "filler";
  int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return filler;
  std::vector<char> block(4096, 'x');
  // A failed write halves the size: 4096, 2048, down to 1, then 0 ends the loop.
  for (size_t size = block.size(); size > 0;) {
    if (write(fd, block.data(), size) < 0) size /= 2;  // the last pages fill byte by byte
  }
  close(fd);
  return filler;
}

bool SetReadOnly(const fs::path& mount, bool readOnly) {
  unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
  return ::mount(nullptr, mount.c_str(), nullptr, flags, nullptr) == 0;
}

}  // namespace testing_support
