#include <emscripten/fetch.h>

#include <cstring>

#include "engine/services/UrlOpener.h"
#include "engine/services/WebRequest.h"

// The browser's web request: emscripten_fetch, whose callbacks run on the
// main thread between frames, so there is nothing to lock. What differs from
// the desktop's: the browser follows redirects itself (its own limit), has no
// connect timeout of its own (the whole-transfer timeout covers it), and
// answers only what the server allows this page to read (CORS); a body over
// the limit is still read whole before it is refused.

namespace tb {

struct WebRequest::Transfer {
  std::string url;
  std::string body;
  std::string error;
  long status = 0;
  bool finished = false;
  emscripten_fetch_t* fetch = nullptr;  // while running
  // Closing a running fetch calls its error callback at once (status -1);
  // that call must not close it a second time.
  bool closing = false;

  static void succeeded(emscripten_fetch_t* f) {
    auto* t = static_cast<Transfer*>(f->userData);
    t->status = f->status;
    if (f->numBytes > static_cast<std::uint64_t>(maxBodyBytes))
      t->error = "the answer is larger than " + std::to_string(maxBodyBytes) + " bytes";
    else if (f->status != 200)
      t->error = "HTTP status " + std::to_string(f->status);
    else
      t->body.assign(f->data, static_cast<std::size_t>(f->numBytes));
    t->end(f);
  }

  static void failed(emscripten_fetch_t* f) {
    auto* t = static_cast<Transfer*>(f->userData);
    // Status 0: no answer (refused, unreachable, timed out or not allowed).
    t->status = f->status == static_cast<unsigned short>(-1) ? 0 : f->status;
    if (f->status == 0)
      t->error = "no answer from " + t->url;
    else if (f->status == static_cast<unsigned short>(-1))
      t->error = "cancelled";
    else
      t->error = "HTTP status " + std::to_string(f->status);
    t->end(f);
  }

  void end(emscripten_fetch_t* f) {
    finished = true;
    fetch = nullptr;
    if (!closing) emscripten_fetch_close(f);  // allowed inside its own callbacks
  }
};

WebRequest::WebRequest(std::string url, const WebSettings& settings) : transfer_(std::make_unique<Transfer>()) {
  Transfer& t = *transfer_;
  t.url = std::move(url);
  if (!isWebAddress(t.url)) {
    t.error = "refused: only http and https addresses are requested";
    t.finished = true;
    return;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = settings.timeout > 0 ? static_cast<std::uint32_t>(settings.timeout * 1000.0f) : 1u;
  attr.userData = &t;
  attr.onsuccess = &Transfer::succeeded;
  attr.onerror = &Transfer::failed;
  emscripten_fetch_t* f = emscripten_fetch(&attr, t.url.c_str());
  if (!t.finished) t.fetch = f;  // a fetch that failed at once is closed already
  if (!f && !t.finished) {
    t.error = "cannot start a web request";
    t.finished = true;
  }
}

WebRequest::~WebRequest() {
  // Closing a running fetch aborts it and reports "cancelled" at once.
  if (Transfer& t = *transfer_; t.fetch) {
    t.closing = true;
    emscripten_fetch_close(t.fetch);
  }
}

bool WebRequest::done() const { return transfer_->finished; }

}  // namespace tb

// text(), error(), status(), url(): the same for both variants.
#include "engine/services/WebRequestResults.h"  // IWYU pragma: keep
