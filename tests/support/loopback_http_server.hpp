#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: answers every request with one fixed reply, or
// (silent) accepts connections and never answers, to exercise client time limits. It is
// bounded: it serves at most `maxRequests` and stops by itself after `lifetimeMs`, or when
// destroyed.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace velora::test {

class LoopbackHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
  };

  struct Options {
    bool silent = false;
    int maxRequests = 8;
    int lifetimeMs = 5000;
  };

  explicit LoopbackHttpServer(Reply reply);
  LoopbackHttpServer(Reply reply, Options options);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  bool listening() const { return listenFd_ >= 0; }
  int port() const { return port_; }
  std::string Url(const std::string& path = "/") const;
  int requestsSeen() const { return requestsSeen_.load(); }

  // A loopback port nothing listens on (bound once, then released).
  static int UnusedPort();

 private:
  void Serve();
  void Answer(int fd) const;

  Reply reply_;
  Options options_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requestsSeen_{0};
  std::vector<int> heldOpen_;
  std::thread thread_;
};

}  // namespace velora::test
