/*
 * Serves canned HTTP replies from one background thread on a loopback socket. The constructor
 * opens the listener and starts Serve, which accepts connections one at a time and either passes
 * them to Answer or holds them open unanswered. The destructor sets the atomic stop flag and joins
 * the thread before it closes any descriptor.
 */
#include "support/loopback_http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace velora::test {
namespace {

int ListenOnLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname below reads back which one it chose.
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 8) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Reply reply) : LoopbackHttpServer(std::move(reply), Options{}) {}

LoopbackHttpServer::LoopbackHttpServer(Reply reply, Options options)
    : reply_(std::move(reply)), options_(options) {
  // The port is stored before the thread starts. If listening fails there is no thread, and
  // listenFd_ stays -1.
  listenFd_ = ListenOnLoopback(port_);
  if (listenFd_ >= 0) thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stop_ = true;
  // Until the join returns, Serve may still poll listenFd_ or append to heldOpen_, so closing
  // comes after it.
  if (thread_.joinable()) thread_.join();
  for (const int fd : heldOpen_) ::close(fd);
  if (listenFd_ >= 0) ::close(listenFd_);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackHttpServer::UnusedPort() {
  int port = 0;
  const int fd = ListenOnLoopback(port);
  if (fd >= 0) ::close(fd);
  return port;
}

void LoopbackHttpServer::Serve() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.lifetimeMs);
  while (!stop_ && requestsSeen_ < options_.maxRequests && std::chrono::steady_clock::now() < deadline) {
    pollfd waiting{listenFd_, POLLIN, 0};
    // The 20 ms timeout brings the loop back to its conditions, so an idle server notices stop_
    // quickly.
    if (::poll(&waiting, 1, 20) <= 0) continue;
    const int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    ++requestsSeen_;
    if (options_.silent) {
      heldOpen_.push_back(fd);  // closed when the server ends
      continue;
    }
    Answer(fd);
    ::close(fd);
  }
}

void LoopbackHttpServer::Answer(int fd) const {
  // Read the request head (bounded in size and time); its content does not matter.
  std::string request;
  char buffer[1024];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  // Searching the accumulated text finds a terminator split across two reads. Reaching the size or
  // time limit still leads to a reply; a closed or failed connection does not.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384 &&
         std::chrono::steady_clock::now() < deadline) {
    pollfd readable{fd, POLLIN, 0};
    if (::poll(&readable, 1, 20) <= 0) continue;
    const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  const std::string head = "HTTP/1.1 " + std::to_string(reply_.status) + " " + Reason(reply_.status) +
                           "\r\nContent-Type: application/json\r\nContent-Length: " +
                           std::to_string(reply_.body.size()) + "\r\nConnection: close\r\n\r\n";
  const std::string whole = head + reply_.body;
  size_t sent = 0;
  while (sent < whole.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that hung
    // up into an error return instead of a SIGPIPE that would end the test process.
    const ssize_t n = ::send(fd, whole.data() + sent, whole.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace velora::test
