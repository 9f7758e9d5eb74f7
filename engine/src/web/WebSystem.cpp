/*
 * Runs web requests on libcurl's multi interface, driven by calls to Poll. Start wraps a request
 * in a WebTransfer and adds its handle to the multi handle; each Poll drops abandoned transfers,
 * lets the others progress and completes those that ended. libcurl keeps raw pointers to the
 * WebTransfer, so it must stay at its address until Release has freed the handle.
 */
#include "eng/web/WebSystem.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace eng {
namespace {

void GlobalInit() {
  // libcurl's global setup runs once per process, however many WebSystem objects are made.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

namespace detail {

// One running transfer: the request it fills and the library's handle for it.
struct WebTransfer {
  std::shared_ptr<WebRequest> request;
  CURL* easy = nullptr;
  size_t maxBody = 0;
  bool tooLarge = false;
  std::string statusLine;  // of the last reply, redirects followed
  // libcurl writes here while the transfer runs, so the buffer lives as long as the handle.
  char errorText[CURL_ERROR_SIZE] = {};

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto& t = *static_cast<WebTransfer*>(self);
    const size_t n = size * count;
    std::string& body = t.request->body_;
    // Compares with the room left instead of adding sizes, which could overflow. With a cap of
    // 1000 and 900 bytes held, a piece of 100 is taken and one of 101 stops the transfer.
    if (n > t.maxBody - std::min(t.maxBody, body.size())) {
      t.tooLarge = true;
      return 0;  // anything but n stops the transfer with a write error
    }
    body.append(data, n);
    return n;
  }
  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto& t = *static_cast<WebTransfer*>(self);
    const size_t n = size * count;
    // The header data is not null-terminated, so lengths are checked first; at most 256 bytes are
    // kept.
    if (n > 5 && std::equal(data, data + 5, "HTTP/"))
      t.statusLine = Trimmed(std::string(data, std::min<size_t>(n, 256)));
    return n;
  }

  void Complete(CURLcode code);
};

}  // namespace detail

using detail::WebTransfer;

struct WebSystem::Impl {
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<WebTransfer>> active;

  void Release(WebTransfer& t) {
    // The handle must leave the multi handle before it is cleaned up.
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
};

WebSystem::WebSystem() : impl_(std::make_unique<Impl>()) {
  GlobalInit();
  impl_->multi = curl_multi_init();
}

WebSystem::~WebSystem() {
  // Every easy handle is released before the multi handle is cleaned up, and unfinished requests
  // are ended so their holders do not wait forever.
  for (auto& t : impl_->active) {
    impl_->Release(*t);
    if (!t->request->isDone()) t->request->Finish(WebResult::ConnectionError, "Request aborted");
  }
  impl_->active.clear();
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

WebSystem& WebSystem::Current() { return Engine::Get().GetOrAddSystem<WebSystem>(); }

int WebSystem::activeCount() const { return static_cast<int>(impl_->active.size()); }

void WebSystem::Start(std::shared_ptr<WebRequest> request) {
  const WebLimits& lim = request->limits();
  auto t = std::make_unique<WebTransfer>();
  t->request = request;
  t->maxBody = lim.maxBodyBytes;
  t->easy = curl_easy_init();
  if (!impl_->multi || !t->easy) {
    if (t->easy) curl_easy_cleanup(t->easy);
    request->Finish(WebResult::ConnectionError, "the web layer could not start a transfer");
    return;
  }
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, request->url().c_str());
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  // Lets Poll get from a finished handle back to its transfer. The pointer stays valid when the
  // vector grows, because only the unique_ptr moves.
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are limited separately, so a reply cannot lead to another scheme.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // With redirects off, a 3xx reply is itself the answer and, being below 400, counts as success
  // in Complete.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, lim.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(lim.maxRedirects, 0)));
  // libcurl reads 0 as its default connect time-out and, for the total, as no time-out, so smaller
  // values are raised to 1 ms.
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(lim.connectTimeoutMs, 1)));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(lim.timeoutMs, 1)));
  // Refuses a too long reply before its body comes when the server states the length; the body
  // callback holds the cap when it does not.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(lim.maxBodyBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebTransfer::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WebTransfer::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  if (Engine* engine = Engine::TryGet()) curl_easy_setopt(e, CURLOPT_USERAGENT, engine->app().identifier().c_str());
  if (curl_multi_add_handle(impl_->multi, e) != CURLM_OK) {
    curl_easy_cleanup(e);
    request->Finish(WebResult::ConnectionError, "the web layer could not start a transfer");
    return;
  }
  impl_->active.push_back(std::move(t));
}

void WebTransfer::Complete(CURLcode code) {
  WebTransfer& t = *this;
  WebRequest& req = *t.request;
  if (req.isDone()) return;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  req.responseCode_ = status;
  if (code != CURLE_OK) {
    // The cap is hit either through a stated length or in OnBody; both give the same message.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
      req.Finish(WebResult::ConnectionError,
                 "reply larger than " + std::to_string(req.limits().maxBodyBytes) + " bytes");
    else req.Finish(WebResult::ConnectionError, t.errorText[0] ? t.errorText : curl_easy_strerror(code));
    return;
  }
  // libcurl reports an HTTP error status as a normal finish here, so it is checked separately; the
  // body has already been stored.
  if (status >= 400) {
    req.Finish(WebResult::ProtocolError, t.statusLine.empty() ? "HTTP error " + std::to_string(status) : t.statusLine);
    return;
  }
  req.FinishReceived();
}

void WebSystem::Poll() {
  auto& active = impl_->active;
  // Aborted requests and those nobody holds any more leave before the transfers go on.
  for (auto it = active.begin(); it != active.end();) {
    WebTransfer& t = **it;
    // A use count of 1 means only this transfer still holds the request.
    if (t.request->isDone() || t.request.use_count() == 1) {
      impl_->Release(t);
      if (!t.request->isDone()) t.request->Finish(WebResult::ConnectionError, "Request aborted");
      it = active.erase(it);
    } else {
      ++it;
    }
  }
  if (active.empty()) return;

  int running = 0;
  curl_multi_perform(impl_->multi, &running);
  // Collected first, since a message from libcurl does not survive the removal of its handle in
  // Release.
  std::vector<std::pair<WebTransfer*, CURLcode>> ended;
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    WebTransfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    if (t) ended.emplace_back(t, msg->data.result);
  }
  for (auto& [t, code] : ended) {
    t->Complete(code);
    impl_->Release(*t);
    // Searched by address, because earlier erasures shift positions in the vector.
    active.erase(std::find_if(active.begin(), active.end(), [t = t](const auto& p) { return p.get() == t; }));
  }
}

}  // namespace eng
