// The web system in a browser page: transfers run on the browser's fetch (emscripten_fetch),
// under the same interface and limits as the desktop's (WebSystem.cpp). The browser calls back
// between frames; a transfer's outcome is only handed to its request at the next Poll, so a
// request still finishes during a frame's input step. The browser follows redirects itself and
// only for http and https; its one time-out covers the whole transfer.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "eng/web/WebSystem.h"

namespace eng {

namespace detail {

struct WebTransfer {
  std::shared_ptr<WebRequest> request;
  emscripten_fetch_t* fetch = nullptr;
  size_t maxBody = 0;
  bool ended = false;
  bool ok = false;
  bool tooLarge = false;
  unsigned short status = 0;
  std::string statusText;
  std::string body;

  static WebTransfer& Of(emscripten_fetch_t* f) { return *static_cast<WebTransfer*>(f->userData); }
  static void OnSuccess(emscripten_fetch_t* f) { Of(f).End(f, true); }
  static void OnError(emscripten_fetch_t* f) { Of(f).End(f, false); }
  static void OnProgress(emscripten_fetch_t* f) {
    WebTransfer& t = Of(f);
    if (f->totalBytes > t.maxBody || f->dataOffset + f->numBytes > t.maxBody) t.tooLarge = true;
  }
  void End(emscripten_fetch_t* f, bool success) {
    ended = true;
    ok = success;
    status = f->status;
    statusText = f->statusText;
    if (f->numBytes > maxBody) tooLarge = true;
    else if (f->data) body.assign(f->data, static_cast<size_t>(f->numBytes));
  }
  void Complete();
};

void WebTransfer::Complete() {
  WebRequest& req = *request;
  if (req.isDone()) return;
  req.responseCode_ = status;
  if (tooLarge) {
    req.Finish(WebResult::ConnectionError, "reply larger than " + std::to_string(req.limits().maxBodyBytes) + " bytes");
    return;
  }
  req.body_ = std::move(body);
  if (status >= 400) {
    req.Finish(WebResult::ProtocolError, statusText.empty() ? "HTTP error " + std::to_string(status)
                                                            : "HTTP " + std::to_string(status) + " " + statusText);
    return;
  }
  if (!ok || status == 0) {
    req.responseCode_ = 0;
    req.Finish(WebResult::ConnectionError, "no reply (refused, cut off or timed out)");
    return;
  }
  req.FinishReceived();
}

}  // namespace detail

using detail::WebTransfer;

struct WebSystem::Impl {
  std::vector<std::unique_ptr<WebTransfer>> active;

  static void Release(WebTransfer& t) {
    if (!t.fetch) return;
    // This emscripten's close frees the transfer's record but leaves the browser's request
    // running, and its handlers would go on writing into the freed record (and reading the
    // transfer from it) when the rest of the reply arrives: the request is stopped, its handlers
    // dropped, before the close.
    // clang-format off
    EM_ASM({
      var xhr = Fetch.xhrs[$0 - 1];
      if (!xhr) return;
      xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
      xhr.abort();
    }, t.fetch->id);
    // clang-format on
    emscripten_fetch_close(t.fetch);
    t.fetch = nullptr;
  }
};

WebSystem::WebSystem() : impl_(std::make_unique<Impl>()) {}

WebSystem::~WebSystem() {
  for (auto& t : impl_->active) {
    Impl::Release(*t);
    if (!t->request->isDone()) t->request->Finish(WebResult::ConnectionError, "Request aborted");
  }
  impl_->active.clear();
}

WebSystem& WebSystem::Current() { return Engine::Get().GetOrAddSystem<WebSystem>(); }

int WebSystem::activeCount() const { return static_cast<int>(impl_->active.size()); }

void WebSystem::Start(std::shared_ptr<WebRequest> request) {
  const WebLimits& lim = request->limits();
  auto t = std::make_unique<WebTransfer>();
  t->request = request;
  t->maxBody = lim.maxBodyBytes;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(std::max(lim.timeoutMs, 1));
  attr.onsuccess = &WebTransfer::OnSuccess;
  attr.onerror = &WebTransfer::OnError;
  attr.onprogress = &WebTransfer::OnProgress;
  attr.userData = t.get();
  t->fetch = emscripten_fetch(&attr, request->url().c_str());
  if (!t->fetch) {
    request->Finish(WebResult::ConnectionError, "the web layer could not start a transfer");
    return;
  }
  impl_->active.push_back(std::move(t));
}

void WebSystem::Poll() {
  auto& active = impl_->active;
  for (auto it = active.begin(); it != active.end();) {
    WebTransfer& t = **it;
    // Aborted requests and those nobody holds any more leave; a reply grown past its cap stops.
    const bool dropped = t.request->isDone() || t.request.use_count() == 1;
    if (dropped || t.ended || t.tooLarge) {
      Impl::Release(t);
      if (dropped) {
        if (!t.request->isDone()) t.request->Finish(WebResult::ConnectionError, "Request aborted");
      } else {
        t.Complete();
      }
      it = active.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng
