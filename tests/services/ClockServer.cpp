/*
 * Serves HTTP on the loopback address from one thread, replying to each connection with the answer
 * set last. The constructor has the port ready before the thread starts, so url works at once. The
 * test's thread and the server's share the answer under a mutex, and the stop flag and request
 * count as atomics. The accept loop and the timed waits keep checking the stop flag, so the
 * destructor can join without sitting out a long delay.
 */
#include "tests/services/ClockServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace tb::test {

ClockServer::ClockServer() {
  listen_ = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one; getsockname below reads back which.
  addr.sin_port = 0;
  bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  listen(listen_, 8);
  socklen_t len = sizeof addr;
  getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { serve(); });
}

ClockServer::~ClockServer() {
  stop_ = true;
  // Joined before the socket is closed, because serve still polls it.
  thread_.join();
  close(listen_);
}

void ClockServer::answer(const ServerAnswer& a) {
  std::lock_guard lock(mutex_);
  answer_ = a;
}

std::string ClockServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Returns true once the time has passed and false if the server is stopping, which tells the
// caller to give up on its reply.
bool ClockServer::waitOrStop(double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!stop_) {
    if (std::chrono::steady_clock::now() >= end) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

void ClockServer::serve() {
  while (!stop_) {
    pollfd p{listen_, POLLIN, 0};
    // The 20 ms limit bounds how long an idle server takes to notice stop_.
    if (poll(&p, 1, 20) <= 0) continue;
    const int fd = accept(listen_, nullptr, nullptr);
    if (fd < 0) continue;
    // Reads the request head; its content does not matter.
    std::string head;
    char buf[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
      pollfd q{fd, POLLIN, 0};
      if (poll(&q, 1, 1000) <= 0) break;
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      head.append(buf, static_cast<std::size_t>(n));
    }
    ++requests_;
    // Copied under the lock, so a slow reply does not block a call to answer.
    ServerAnswer a;
    {
      std::lock_guard lock(mutex_);
      a = answer_;
    }
    reply(fd, a);
    close(fd);
  }
}

void ClockServer::reply(int fd, const ServerAnswer& a) {
  // MSG_NOSIGNAL turns a client that hung up into a failed send instead of a SIGPIPE that would
  // end the process.
  auto send = [&](const std::string& s) { return ::send(fd, s.data(), s.size(), MSG_NOSIGNAL) == ssize_t(s.size()); };
  if (a.delaySeconds > 0 && !waitOrStop(a.delaySeconds)) return;
  std::string head =
      "HTTP/1.1 " + std::to_string(a.status) + " Test\r\nContent-Type: application/json\r\nConnection: close\r\n";
  if (!a.location.empty()) head += "Location: " + a.location + "\r\n";
  switch (a.kind) {
    case ServerAnswer::Body::Fixed:
      send(head + "Content-Length: " + std::to_string(a.body.size()) + "\r\n\r\n" + a.body);
      return;
    case ServerAnswer::Body::Oversized: {
      const std::string body(100 * 1024, 'x');
      send(head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
      return;
    }
    case ServerAnswer::Body::Endless: {
      // No Content-Length is sent, so the client cannot know that the body has no end.
      if (!send(head + "\r\n")) return;
      const std::string chunk(a.dripSeconds > 0 ? 1 : 4096, '[');
      while (!stop_ && send(chunk))
        if (a.dripSeconds > 0 && !waitOrStop(a.dripSeconds)) return;
      return;
    }
  }
}

}  // namespace tb::test
