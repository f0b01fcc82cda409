#pragma once
// A small HTTP server on 127.0.0.1 that a test runs itself, with an answer set per path, among
// them the ways a server on the open network misbehaves: no answer at all, bytes that are not
// HTTP, a body dripped one byte a second, a body of megabytes. It stops by itself after a minute
// at most, and never talks to any other address.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fc::test {

struct HttpReply {
  enum class Kind {
    Answer,   // the status line, headers and body at once
    Silent,   // accepts the request and never answers
    Garbage,  // bytes that are not HTTP, then closes
    Drip,     // a valid answer, one byte a second
  };
  Kind kind = Kind::Answer;
  std::string status = "200 OK";
  std::string body;
  std::string headers;  // extra header lines, each ending in "\r\n"

  static HttpReply Ok(std::string body) { return {Kind::Answer, "200 OK", std::move(body), {}}; }
  static HttpReply Status(std::string status, std::string body = {}) {
    return {Kind::Answer, std::move(status), std::move(body), {}};
  }
  static HttpReply Redirect(std::string location) {
    return {Kind::Answer, "302 Found", {}, "Location: " + location + "\r\n"};
  }
  static HttpReply Of(Kind kind, std::string body = {}) { return {kind, "200 OK", std::move(body), {}}; }
};

class LocalHttpServer {
 public:
  using Clock = std::chrono::steady_clock;

  LocalHttpServer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return;
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~LocalHttpServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (const Held& h : held_) close(h.fd);
    close(listener_);
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Paths without a route answer 404.
  void Route(const std::string& path, HttpReply reply) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(reply);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Connections kept open: silent ones and drips still under way.
  int HeldConnections() const { return heldCount_; }
  int Requests() const { return requests_; }

 private:
  struct Held {
    int fd;
    std::string rest;  // what a drip has still to send; empty for a silent connection
    Clock::time_point next;
  };

  static std::string Answer(const HttpReply& r) {
    return "HTTP/1.1 " + r.status + "\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(r.body.size()) + "\r\n" + r.headers + "Connection: close\r\n\r\n" + r.body;
  }

  void Run() {
    const auto end = Clock::now() + std::chrono::seconds(60);
    while (!stop_ && Clock::now() < end) {
      std::vector<pollfd> fds{{listener_, POLLIN, 0}};
      for (const Held& h : held_) fds.push_back({h.fd, POLLIN, 0});
      poll(fds.data(), fds.size(), 20);
      for (size_t i = 1; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char c;
        if (recv(fds[i].fd, &c, 1, MSG_DONTWAIT) > 0) continue;
        Drop(fds[i].fd);  // the client let go of it
      }
      Drip();
      if (fds[0].revents & POLLIN) {
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) Serve(client);
      }
    }
  }

  void Drop(int fd) {
    close(fd);
    std::erase_if(held_, [fd](const Held& h) { return h.fd == fd; });
    heldCount_ = static_cast<int>(held_.size());
  }

  void Drip() {
    const auto now = Clock::now();
    std::vector<int> finished;
    for (Held& h : held_) {
      if (h.rest.empty() || now < h.next) continue;
      if (send(h.fd, h.rest.data(), 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) h.rest.erase(0, 1);
      h.next = now + std::chrono::seconds(1);
      if (h.rest.empty()) finished.push_back(h.fd);
    }
    for (int fd : finished) Drop(fd);
  }

  void Serve(int client) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd p{client, POLLIN, 0};
      if (poll(&p, 1, 2000) <= 0) break;
      const ssize_t n = recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, n);
    }
    ++requests_;
    const std::string path = request.size() > 4 ? request.substr(4, request.find(' ', 4) - 4) : "";
    HttpReply reply = HttpReply::Status("404 Not Found", "no such page");
    {
      std::lock_guard lock(mutex_);
      if (auto it = routes_.find(path); it != routes_.end()) reply = it->second;
    }
    switch (reply.kind) {
      case HttpReply::Kind::Silent:
        held_.push_back({client, {}, {}});
        break;
      case HttpReply::Kind::Drip:
        held_.push_back({client, Answer(reply), Clock::now()});
        break;
      case HttpReply::Kind::Garbage:
        SendAll(client, "\x16\x03\x01 this is not an answer \xff\xfe\r\n\r\n<<<>>>");
        close(client);
        break;
      case HttpReply::Kind::Answer:
        SendAll(client, Answer(reply));
        close(client);
        break;
    }
    heldCount_ = static_cast<int>(held_.size());
  }

  // Gives up when the client stops reading for a few seconds or hangs up (a body it refuses).
  static void SendAll(int client, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
      pollfd p{client, POLLOUT, 0};
      if (poll(&p, 1, 3000) <= 0) return;
      const ssize_t n = send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_ = false;
  std::mutex mutex_;
  std::map<std::string, HttpReply> routes_;
  std::vector<Held> held_;  // server thread only
  std::atomic<int> heldCount_ = 0;
  std::atomic<int> requests_ = 0;
};

}  // namespace fc::test
