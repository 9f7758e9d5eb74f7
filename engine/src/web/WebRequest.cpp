/*
 * Carries one web request from creation to its result. Send checks the address and hands the
 * request to the WebSystem, which fills in the reply and ends it through FinishReceived or Finish.
 */
#include "eng/web/WebRequest.h"

#include <cassert>

#include "eng/web/Url.h"
#include "eng/web/WebSystem.h"
#include "web/ImageDecoder.h"

namespace eng {

const char* ToString(WebResult r) {
  switch (r) {
    case WebResult::InProgress: return "in progress";
    case WebResult::Success: return "success";
    case WebResult::ConnectionError: return "connection error";
    case WebResult::ProtocolError: return "protocol error";
    case WebResult::DataProcessingError: return "data processing error";
  }
  return "?";
}

// Requests live in a shared_ptr from the start, because Send calls shared_from_this.
std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), Kind::Text));
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), Kind::Texture));
}

WebRequest::~WebRequest() = default;

void WebRequest::SetLimits(const WebLimits& limits) {
  assert(!sent_ && "limits are set before the request is sent");
  limits_ = limits;
  limitsSet_ = true;
}

void WebRequest::Send() {
  assert(!sent_ && "a web request is sent once");
  // Where asserts are compiled out, a second Send does nothing; a request aborted before sending
  // stays aborted.
  if (sent_ || isDone()) return;
  sent_ = true;
  WebSystem& system = WebSystem::Current();
  if (!limitsSet_) limits_ = system.defaultLimits();
  if (!Url::IsHttp(url_)) {
    Finish(WebResult::ConnectionError, "refused address \"" + url_ + "\": only http and https addresses are fetched");
    return;
  }
  system.Start(shared_from_this());
}

void WebRequest::Abort() {
  // Only marks the request as done; the WebSystem drops its transfer at the next Poll.
  if (!isDone()) Finish(WebResult::ConnectionError, "Request aborted");
}

void WebRequest::FinishReceived() {
  if (kind_ == Kind::Texture) {
    // A reply that arrived intact can still fail here, which is reported as a processing error
    // rather than a connection error.
    ImageDecodeResult img = ImageDecoder::Decode(body_, limits_.maxImageDimension);
    if (!img) {
      Finish(WebResult::DataProcessingError, "picture not usable: " + img.error);
      return;
    }
    img.texture->SetName(url_);
    texture_ = std::move(img.texture);
  }
  Finish(WebResult::Success, {});
}

void WebRequest::Finish(WebResult result, std::string error) {
  result_ = result;
  error_ = std::move(error);
}

}  // namespace eng
