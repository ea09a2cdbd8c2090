#pragma once
// A web GET on a worker thread, polled once per frame:
//
//   auto request = std::make_unique<WebRequest>(url);
//   co_await WaitUntil{[&] { return request->done(); }};
//   if (request->failed()) ... request->error() ... else ... request->text() ...
//
// Only http and https, at most 3 redirects (also only to http or https), a
// connect and a total timeout (the "web" settings block; 5 s and 10 s by
// default), and at most 64 KiB of body: a longer or endless answer is cut off
// and is an error. Any HTTP status but 200 is an error. Destroying a request
// that is still running cancels it at once.
//
// A request keeps no callback: its completion is seen by polling, and a
// routine waiting on it is dropped with its component, so an answer that
// arrives after a scene load reaches nobody. Keep the request in the component
// (or in the routine) so that it is cancelled with it.

#include <memory>
#include <string>

namespace tb {

class World;

struct WebSettings {
  float connectTimeout = 5.0f;  // seconds
  float timeout = 10.0f;        // seconds, the whole transfer

  template <class R>
  static void fields(R& r) {
    r("connectTimeout", &WebSettings::connectTimeout)("timeout", &WebSettings::timeout);
  }
};

// The "web" block of the current world's settings, or the defaults.
WebSettings currentWebSettings();

class WebRequest {
 public:
  static constexpr std::size_t maxBodyBytes = 64 * 1024;

  explicit WebRequest(std::string url);  // with currentWebSettings()
  WebRequest(std::string url, const WebSettings& settings);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Main thread. Once done() is true the rest no longer changes.
  bool done() const;
  bool failed() const { return done() && !error().empty(); }
  const std::string& text() const;   // the body; empty unless done without error
  const std::string& error() const;  // what went wrong; empty while running or on success
  long status() const;               // the HTTP status, 0 when none came
  const std::string& url() const;

 private:
  struct Transfer;
  std::unique_ptr<Transfer> transfer_;
};

}  // namespace tb
