#pragma once
// Test helpers for the web layer: an HTTP/1.1 server on 127.0.0.1 (ephemeral port, cpp-httplib)
// with canned replies by request target, a port that refuses connections, and a frame pump bounded
// by the wall clock. The test pictures are in TestPictures.h.
//
// The server answers on its own threads and closes each connection after its reply. A reply that
// hangs holds its connection open until the server is destroyed or, at the latest, until its
// lifetime ends.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "eng/core/Engine.h"
#include "tests/engine/web/TestPictures.h"

namespace web_test {
namespace {

using namespace std::chrono_literals;

struct Reply {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool hang = false;     // reads the request and never answers (the connection stays open)
  bool chunked = false;  // sends the body in chunks, without a stated length
};

inline Reply Redirect(std::string location, int status = 302) {
  Reply r;
  r.status = status;
  r.headers.push_back({"Location", std::move(location)});
  return r;
}

class LoopbackServer {
 public:
  explicit LoopbackServer(std::chrono::milliseconds lifetime = 20s) : deadline_(Clock::now() + lifetime) {
    server_.set_keep_alive_max_count(1);
    server_.set_read_timeout(2s);  // a stalled client never holds a server thread for long
    server_.set_write_timeout(2s);
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
    const int port = server_.bind_to_any_port("127.0.0.1");
    if (port <= 0) return;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only reaches a server that runs: wait for it before anyone may destroy this one.
    const auto until = Clock::now() + 5s;
    while (!server_.is_running() && Clock::now() < until) std::this_thread::sleep_for(1ms);
    if (server_.is_running()) port_ = port;
  }
  ~LoopbackServer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    released_.notify_all();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool running() const { return port_ != 0; }
  int port() const { return port_; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string Url(std::string_view path) const { return Base() + std::string(path); }

  // The reply to a GET of `path` (the request target as sent, query included). Unknown paths get 404.
  void Route(std::string path, Reply reply) {
    std::lock_guard lock(mutex_);
    routes_[std::move(path)] = std::move(reply);
  }
  // Request targets in arrival order.
  std::vector<std::string> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  int RequestCount() const { return static_cast<int>(Requests().size()); }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr size_t kChunk = 16384;

  void Answer(const httplib::Request& req, httplib::Response& res) {
    Reply reply{404, "no route", {}, false, false};
    {
      std::unique_lock lock(mutex_);
      requests_.push_back(req.target);
      auto it = routes_.find(req.target);
      if (it != routes_.end()) reply = it->second;
      if (reply.hang) {
        released_.wait_until(lock, deadline_, [this] { return stop_; });
        return;  // the client has gone by now: whatever is written goes nowhere
      }
    }
    res.status = reply.status;
    for (auto& [k, v] : reply.headers) res.set_header(k, v);
    if (!reply.chunked) {
      res.set_content(reply.body, "application/octet-stream");
      return;
    }
    res.set_chunked_content_provider("application/octet-stream",
                                     [this, body = std::move(reply.body)](size_t at, httplib::DataSink& sink) {
                                       if (at >= body.size() || Stopping()) {
                                         sink.done();
                                         return true;
                                       }
                                       return sink.write(body.data() + at, std::min(kChunk, body.size() - at));
                                     });
  }
  bool Stopping() {
    std::lock_guard lock(mutex_);
    return stop_;
  }

  httplib::Server server_;
  int port_ = 0;
  Clock::time_point deadline_;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool stop_ = false;
  std::map<std::string, Reply> routes_;
  std::vector<std::string> requests_;
};

// A loopback port that is bound but never listens: every connection to it is refused. (A socket of
// our own: an HTTP server cannot be made to refuse.)
class RefusingPort {
 public:
  RefusingPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      port_ = ntohs(addr.sin_port);
  }
  ~RefusingPort() { ::close(fd_); }
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  int port() const { return port_; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Runs frames of `engine` until `done` holds or `limit` of wall-clock time has passed (the
// virtual clock does not wait for the network). True when `done` held.
inline bool PumpUntil(eng::Engine& engine, const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine.Frame();
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

}  // namespace
}  // namespace web_test
