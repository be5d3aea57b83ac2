// A small HTTP/1.1 server for tests: listens on 127.0.0.1 at a free port chosen by the system,
// answers each request from a table of routes (status, body, headers, a stall before the body),
// records the paths asked for, and stops when destroyed.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace dojo::test {

struct HttpRoute {
  int status = 200;
  std::string body;
  std::vector<std::string> headers;  // "Name: value"
  double stallSeconds = 0;           // after the headers, before the body
};

class HttpTestServer {
 public:
  HttpTestServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    // A deep queue of connections waiting to be accepted: the event download opens a few dozen at
    // once, and a refused one would be retried only a second later.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 128) != 0) {
      throw std::runtime_error("the test server cannot listen");
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }

  ~HttpTestServer() {
    stopping_ = true;
    thread_.join();
    for (std::thread& t : connections_) t.join();
    ::close(listener_);
  }

  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  std::string url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  void route(const std::string& path, HttpRoute route) {
    const std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
  }

  std::vector<std::string> requested() const {
    const std::lock_guard lock(mutex_);
    return requested_;
  }

 private:
  void serve() {
    while (!stopping_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (::poll(&waiting, 1, 20) <= 0) continue;
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      connections_.emplace_back([this, client] { answer(client); });
    }
  }

  void answer(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd waiting{client, POLLIN, 0};
      if (stopping_ || ::poll(&waiting, 1, 50) < 0) break;
      if (!(waiting.revents & POLLIN)) continue;
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request.append(buffer, static_cast<std::size_t>(got));
      if (request[0] == '\x16') break;  // a TLS handshake: this server speaks plain HTTP only
    }
    if (request.empty() || request[0] == '\x16') {
      ::close(client);
      return;
    }
    const std::size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    HttpRoute route{404, "not found", {}, 0};
    {
      const std::lock_guard lock(mutex_);
      requested_.push_back(path);
      if (auto it = routes_.find(path); it != routes_.end()) route = it->second;
    }
    std::string head = "HTTP/1.1 " + std::to_string(route.status) + " Test\r\nConnection: close\r\n";
    head += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
    for (const std::string& header : route.headers) head += header + "\r\n";
    head += "\r\n";
    send(client, head);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(route.stallSeconds);
    while (!stopping_ && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!stopping_) send(client, route.body);
    ::close(client);
  }

  static void send(int client, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  std::vector<std::thread> connections_;  // touched by the serving thread only, joined at the end
  mutable std::mutex mutex_;
  std::map<std::string, HttpRoute> routes_;
  std::vector<std::string> requested_;
};

}  // namespace dojo::test
