#pragma once
// A GET request for text or for a picture, run by the web system of the running engine without
// ever blocking a frame: the system advances every transfer once a frame (at the input step), so
// a request finishes during some later frame's input step and every step of that frame sees it
// done. Transfers live on the main thread; no callback runs anywhere else.
//
//   eng::Routine Fetch() {
//     auto req = eng::WebRequest::Get("https://example.org/api/item");
//     req->Send();
//     while (!req->isDone()) co_await eng::NextFrame{};
//     if (req->result() == eng::WebResult::Success) Use(req->text());
//     else Report(req->error());
//   }
//
// Dropping the last reference to a request that is still running cancels it at the next frame.
// Only http and https are fetched, redirects included; the limits below cap the time, the number
// of redirects, the size of the reply and the size of a picture. The web layer writes nothing to
// the log: the caller decides what an outcome is worth telling.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "eng/ui/Texture2D.h"

namespace eng {

namespace detail {
struct WebTransfer;
}

enum class WebResult {
  InProgress,           // not sent yet, or running
  Success,              // a reply with a status below 400 (and, for a picture, a decoded picture)
  ConnectionError,      // no complete reply: refused, timed out, cut off, too large, bad address
  ProtocolError,        // a reply with an HTTP error status (400 and above)
  DataProcessingError,  // a complete reply whose picture does not decode
};

const char* ToString(WebResult r);

struct WebLimits {
  int connectTimeoutMs = 3000;  // to have a connection
  int timeoutMs = 8000;         // for the whole transfer, redirects included
  int maxRedirects = 3;
  size_t maxBodyBytes = 4u << 20;
  int maxImageDimension = 2048;  // width and height of a picture, each
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  enum class Kind { Text, Texture };

  static std::shared_ptr<WebRequest> Get(std::string url);
  // The body is decoded as a PNG or JPEG picture once it has arrived.
  static std::shared_ptr<WebRequest> GetTexture(std::string url);

  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;
  ~WebRequest();

  // Limits for this request; without them it takes the web system's defaults when sent.
  void SetLimits(const WebLimits& limits);
  // Hands the request to the running engine's web system. A request is sent once. An address
  // that is not http or https fails at once (isDone, ConnectionError).
  void Send();
  // Stops a running request; it is done at once with a connection error "Request aborted".
  void Abort();

  const std::string& url() const { return url_; }
  Kind kind() const { return kind_; }
  bool sent() const { return sent_; }
  bool isDone() const { return result_ != WebResult::InProgress; }
  WebResult result() const { return result_; }
  // Why it failed; empty on success.
  const std::string& error() const { return error_; }
  // The final HTTP status, 0 when no reply came.
  long responseCode() const { return responseCode_; }
  // The reply's body as received (also for an HTTP error status).
  const std::string& text() const { return body_; }
  // The decoded picture of a texture request that succeeded, else null.
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  const WebLimits& limits() const { return limits_; }

 private:
  friend class WebSystem;
  friend struct detail::WebTransfer;
  WebRequest(std::string url, Kind kind) : url_(std::move(url)), kind_(kind) {}
  void Finish(WebResult result, std::string error);
  // A reply that arrived whole with a success status: a texture request decodes its picture
  // (within the limits), then the request finishes.
  void FinishReceived();

  std::string url_;
  Kind kind_;
  WebLimits limits_;
  bool limitsSet_ = false;
  bool sent_ = false;
  WebResult result_ = WebResult::InProgress;
  std::string error_;
  long responseCode_ = 0;
  std::string body_;
  std::shared_ptr<Texture2D> texture_;
};

}  // namespace eng
