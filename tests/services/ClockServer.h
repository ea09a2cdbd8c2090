#pragma once
// A local web server for tests, on 127.0.0.1 and a free port: it answers every
// request with the configured answer, on its own thread, one connection at a
// time.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace tb::test {

struct ServerAnswer {
  enum class Body { Fixed, Endless, Oversized };
  int status = 200;
  std::string body = "{}";
  std::string location;     // a Location header (redirects)
  double delaySeconds = 0;  // before the first byte
  Body kind = Body::Fixed;
  double dripSeconds = 0;  // Endless: pause between chunks (0: as fast as it can)
};

class ClockServer {
 public:
  ClockServer();
  ~ClockServer();
  void answer(const ServerAnswer& a);
  std::string url(const std::string& path = "/") const;
  int requests() const { return requests_.load(); }

 private:
  void serve();
  void reply(int fd, const ServerAnswer& a);
  bool waitOrStop(double seconds);

  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  ServerAnswer answer_;
  std::thread thread_;
};

}  // namespace tb::test
