#pragma once
// Test helpers for the web layer: a small HTTP/1.1 server on 127.0.0.1 (ephemeral port) with canned
// replies by path, a port that refuses connections, a frame pump bounded by the wall clock, and
// PNG/JPEG encoders for test pictures. Header-only so the engine and the game tests both use it.
//
// The server answers on its own thread, one connection at a time, and always closes the
// connection after its reply. It stops when destroyed or, at the latest, when its lifetime ends.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "eng/core/Engine.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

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
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(listen_, 16) == 0) {
      socklen_t len = sizeof addr;
      ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
      port_ = ntohs(addr.sin_port);
      thread_ = std::thread([this] { Run(); });
    }
  }
  ~LoopbackServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : held_) ::close(fd);
    if (listen_ >= 0) ::close(listen_);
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

  static const char* Reason(int status) {
    switch (status) {
      case 200: return "OK";
      case 301: return "Moved Permanently";
      case 302: return "Found";
      case 404: return "Not Found";
      case 500: return "Internal Server Error";
      case 503: return "Service Unavailable";
      default: return "Status";
    }
  }
  static bool SendAll(int fd, std::string_view data) {
    while (!data.empty()) {
      ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }

  void Run() {
    while (!stop_ && Clock::now() < deadline_) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      timeval tv{2, 0};  // a stalled client never holds the server for long
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
      if (!Serve(fd)) ::close(fd);
    }
  }

  // False when the connection is finished with and may be closed.
  bool Serve(int fd) {
    std::string head;
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return false;
      head.append(buf, static_cast<size_t>(n));
    }
    size_t sp1 = head.find(' ');
    size_t sp2 = sp1 == std::string::npos ? sp1 : head.find(' ', sp1 + 1);
    std::string target = sp2 == std::string::npos ? std::string() : head.substr(sp1 + 1, sp2 - sp1 - 1);
    Reply reply;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(target);
      auto it = routes_.find(target);
      if (it != routes_.end())
        reply = it->second;
      else
        reply = Reply{404, "no route", {}, false, false};
    }
    if (reply.hang) {
      held_.push_back(fd);
      return true;
    }
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
    for (auto& [k, v] : reply.headers) out += k + ": " + v + "\r\n";
    out += reply.chunked ? "Transfer-Encoding: chunked\r\n" : "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    if (!SendAll(fd, out)) return false;
    if (!reply.chunked) {
      SendAll(fd, reply.body);
      return false;
    }
    constexpr size_t kChunk = 16384;
    for (size_t at = 0; at < reply.body.size() && !stop_; at += kChunk) {
      std::string_view piece = std::string_view(reply.body).substr(at, kChunk);
      char size[32];
      std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
      if (!SendAll(fd, size) || !SendAll(fd, piece) || !SendAll(fd, "\r\n")) return false;
    }
    SendAll(fd, "0\r\n\r\n");
    return false;
  }

  int listen_ = -1;
  int port_ = 0;
  Clock::time_point deadline_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, Reply> routes_;
  std::vector<std::string> requests_;
  std::vector<int> held_;  // only touched by the server thread until it has been joined
};

// A loopback port that is bound but never listens: every connection to it is refused.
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

// Pictures for tests. `pixel(x, y)` gives the colour of column x of row y, row 0 at the top as
// image files store them.
using PixelFn = std::function<eng::Color32(int x, int y)>;

inline std::vector<uint8_t> Rgba(int w, int h, const PixelFn& pixel) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      eng::Color32 c = pixel(x, y);
      size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      px[i] = c.r;
      px[i + 1] = c.g;
      px[i + 2] = c.b;
      px[i + 3] = c.a;
    }
  return px;
}

inline void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

inline std::string MakePng(int w, int h, const PixelFn& pixel, int channels = 4) {
  std::vector<uint8_t> rgba = Rgba(w, h, pixel);
  std::vector<uint8_t> px;
  for (size_t i = 0; i < rgba.size(); i += 4)
    for (int c = 0; c < channels; ++c) px.push_back(rgba[i + static_cast<size_t>(c)]);
  std::string out;
  stbi_write_png_to_func(AppendBytes, &out, w, h, channels, px.data(), w * channels);
  return out;
}

inline std::string MakeJpeg(int w, int h, const PixelFn& pixel) {
  std::vector<uint8_t> rgba = Rgba(w, h, pixel);
  std::string out;
  stbi_write_jpg_to_func(AppendBytes, &out, w, h, 4, rgba.data(), 95);
  return out;
}

}  // namespace
}  // namespace web_test
