/*
 * Runs one GET with libcurl on a worker thread of its own. The constructor checks the address,
 * sets up the handles and starts the worker. run() drives the transfer, fills in the result and
 * sets finished as its last act, which lets done() and the accessors read it without a lock. The
 * destructor cancels, joins and only then frees the handles.
 */
#include "engine/services/WebRequest.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/services/UrlOpener.h"

namespace tb {

namespace {
void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Zero or less becomes 1 ms, since libcurl takes 0 as its default connect timeout or as no total
// limit; 2.5 s gives 2500.
long millis(float seconds) { return seconds > 0 ? static_cast<long>(seconds * 1000.0f) : 1L; }
}  // namespace

// Written by the worker until `finished` is set (release); read by the main
// thread only after it has seen `finished` (acquire).
struct WebRequest::Transfer {
  std::string url;
  std::string body;
  std::string error;
  long status = 0;
  bool tooLarge = false;
  char curlError[CURL_ERROR_SIZE] = {};
  std::atomic<bool> finished{false};
  std::atomic<bool> cancel{false};
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  std::thread worker;

  static std::size_t write(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const std::size_t n = size * count;
    // With 65000 bytes held, a chunk of 1000 would make 66000, over the limit of 65536, so the
    // whole chunk is refused.
    if (t->body.size() + n > maxBodyBytes) {
      t->tooLarge = true;
      return 0;  // aborts the transfer: the body has no bound of its own
    }
    t->body.append(data, n);
    return n;
  }

  void run() {
    CURLcode result = CURLE_OK;
    for (;;) {
      if (cancel.load()) {
        error = "cancelled";
        break;
      }
      int running = 0;
      CURLMcode mc = curl_multi_perform(multi, &running);
      if (mc != CURLM_OK) {
        error = curl_multi_strerror(mc);
        break;
      }
      if (running == 0) {
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left))
          if (m->msg == CURLMSG_DONE) result = m->data.result;
        break;
      }
      // Waits for socket activity, a wakeup or at most one second, then goes round to check cancel
      // again.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    if (error.empty()) {
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      // tooLarge is tested first because the aborted write also leaves an error in result, with a
      // less useful message.
      if (tooLarge || result == CURLE_FILESIZE_EXCEEDED)
        error = "the answer is larger than " + std::to_string(maxBodyBytes) + " bytes";
      else if (result != CURLE_OK)
        error = curlError[0] ? curlError : curl_easy_strerror(result);
      else if (status != 200)
        error = "HTTP status " + std::to_string(status);
    }
    // A body cut off midway or sent with an error status is dropped, so text() stays empty on
    // failure.
    if (!error.empty()) body.clear();
    finished.store(true, std::memory_order_release);
  }
};

WebRequest::WebRequest(std::string url, const WebSettings& settings) : transfer_(std::make_unique<Transfer>()) {
  Transfer& t = *transfer_;
  t.url = std::move(url);
  if (!isWebAddress(t.url)) {
    t.error = "refused: only http and https addresses are requested";
    // No worker has been started, so done() is true as soon as the constructor returns.
    t.finished.store(true);
    return;
  }
  initCurlOnce();
  t.easy = curl_easy_init();
  t.multi = curl_multi_init();
  if (!t.easy || !t.multi) {
    t.error = "cannot start a web request";
    t.finished.store(true);
    return;
  }
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(settings.connectTimeout));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(settings.timeout));
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes));
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "twinblade/1");
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.curlError);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::write);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_multi_add_handle(t.multi, e);
  // The reference stays valid: Transfer lives on the heap, and the destructor joins the worker
  // before it is freed.
  t.worker = std::thread([&t] { t.run(); });
}

WebRequest::~WebRequest() {
  Transfer& t = *transfer_;
  if (t.worker.joinable()) {
    t.cancel.store(true);
    curl_multi_wakeup(t.multi);  // ends the worker's wait at once
    t.worker.join();
  }
  // The easy handle must leave the multi handle before either is cleaned up; a refused request has
  // neither.
  if (t.multi && t.easy) curl_multi_remove_handle(t.multi, t.easy);
  if (t.easy) curl_easy_cleanup(t.easy);
  if (t.multi) curl_multi_cleanup(t.multi);
}

bool WebRequest::done() const { return transfer_->finished.load(std::memory_order_acquire); }

}  // namespace tb

// text(), error(), status(), url(): the same for both variants.
#include "engine/services/WebRequestResults.h"  // IWYU pragma: keep
