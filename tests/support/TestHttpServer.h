/*
 * Answers HTTP requests from a table of routes and can break the reply in a chosen way. The
 * constructor binds and starts the acceptor; each worker parses one request, logs it, copies the
 * matching route under the lock and answers with the lock released. Routes, the request log and
 * the open sockets are shared under one mutex, and an atomic flag ends the loops. The destructor
 * shuts sockets down to wake blocked threads before joining them. Call ok() after construction,
 * since a failed bind leaves no server running.
 */
#pragma once

// A small HTTP/1.1 server on 127.0.0.1 (ephemeral port) for tests: routes with canned
// answers, and faults a real network produces. One thread accepts, one thread serves each
// connection; every answer closes its connection. Header-only so that any test folder can
// include it ("support/TestHttpServer.h").

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

// Ways in which answer() can spoil a reply. The request has been read in full and logged by then,
// whichever is chosen.
enum class Fault {
    None,
    HangBeforeHeaders,   // reads the request, never answers
    HangMidBody,         // headers and half the body, then silence
    SlowDrip,            // the body one byte every `dripMs`
    ResetMidBody,        // half the body, then a TCP reset
    TruncatedBody,       // Content-Length says more than is sent, then a clean close
    EndlessChunked,      // a chunked body that never ends
    HugeContentLength,   // announces about a terabyte, then streams zeros
};

struct Route {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    Fault fault = Fault::None;
    // Wait before each body byte, used by SlowDrip alone. The default 4096-byte body of fault()
    // takes over 200 seconds at 50 ms.
    int dripMs = 50;
};

struct SeenRequest {
    std::string method, path, body;
    std::map<std::string, std::string> headers;  // names in lower case
};

class TestHttpServer {
public:
    TestHttpServer() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr = loopback(0);
        // On failure the port stays 0 and no thread starts; listenFd_ returns to -1 so the
        // destructor leaves it alone.
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 64) != 0) {
            ::close(listenFd_);
            listenFd_ = -1;
            return;
        }
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started in the constructor body, when the mutex and containers declared after acceptor_
        // already exist.
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~TestHttpServer() {
        stop_ = true;
        // Shutdown wakes the blocked accept4 while the descriptor stays reserved; closing it waits
        // until no thread can use it.
        if (listenFd_ >= 0) ::shutdown(listenFd_, SHUT_RDWR);
        // After this join no worker can be added, so the sockets below are complete and workers_
        // can be walked without the lock.
        if (acceptor_.joinable()) acceptor_.join();
        {
            // Wakes workers blocked on their sockets. The lock must be released before the joins,
            // because serve() takes it to remove its socket.
            std::lock_guard<std::mutex> lock(mutex_);
            for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
        }
        for (auto& t : workers_) t.join();
        if (listenFd_ >= 0) ::close(listenFd_);
    }

    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    bool ok() const { return port_ != 0; }
    uint16_t port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    void route(const std::string& path, Route r) {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_[path] = std::move(r);
    }
    void ok(const std::string& path, std::string body, const std::string& contentType = "text/plain") {
        route(path, Route{200, std::move(body), {{"Content-Type", contentType}}});
    }
    void status(const std::string& path, int code, std::string body = {}) { route(path, Route{code, std::move(body), {}}); }
    void redirect(const std::string& path, const std::string& location, int code = 302) {
        route(path, Route{code, {}, {{"Location", location}}});
    }
    void fault(const std::string& path, Fault f, std::string body = std::string(4096, 'x'), int dripMs = 50) {
        Route r{200, std::move(body), {}, f, dripMs};
        route(path, std::move(r));
    }

    std::vector<SeenRequest> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }
    // Compares the whole request target, query included: a request for "/a?x=1" is not counted
    // under "/a", even when the route "/a" answered it.
    size_t hits(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t n = 0;
        for (auto& r : seen_) n += r.path == path;
        return n;
    }
    // Connections that are still open (a client that gave up closes its side).
    size_t openConnections() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return open_.size();
    }

    // A loopback port with nothing listening: connections to it are refused.
    static uint16_t refusedPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr = loopback(0);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

private:
    static sockaddr_in loopback(uint16_t port) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return addr;
    }

    void acceptLoop() {
        while (!stop_) {
            int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                // An interrupted call or a connection dropped before it was accepted is retried;
                // other errors end the loop.
                if (stop_ || (errno != EINTR && errno != ECONNABORTED)) return;
                continue;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            // Listed before its worker starts, so the worker finds the entry to erase. Finished
            // threads stay in workers_ until the destructor joins them.
            open_.insert(fd);
            workers_.emplace_back([this, fd] { serve(fd); });
        }
    }

    // Waits up to `ms` for the client to go away (or the server to stop); true if it did.
    bool clientGone(int fd, int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            // Polls in slices of 10 ms so that stop_ is noticed soon. Data that arrives is read
            // and dropped; an end of stream or a socket error means the client has gone.
            int r = ::poll(&p, 1, 10);
            if (r > 0) {
                char buf[512];
                ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
                if (n == 0 || (n < 0 && errno != EAGAIN)) return true;
            }
            if (std::chrono::steady_clock::now() >= end) return false;
        }
        return true;
    }

    bool sendAll(int fd, const std::string& data) {
        size_t done = 0;
        while (done < data.size()) {
            // May take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
            // closed connection into an error instead of a SIGPIPE that would end the test
            // process.
            ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    // Reads up to the blank line, then as much body as Content-Length asks for. False means the
    // client left early, the headers passed about 1 MiB or the request line was malformed; serve()
    // then closes without logging or answering.
    bool readRequest(int fd, SeenRequest& req) {
        std::string in;
        char buf[4096];
        size_t headerEnd;
        while ((headerEnd = in.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0 || in.size() > (1u << 20)) return false;
            in.append(buf, static_cast<size_t>(n));
        }
        size_t lineEnd = in.find("\r\n");
        std::string line = in.substr(0, lineEnd);
        // First and last space: "GET /a HTTP/1.1" gives 3 and 6, so the path is the 2 characters
        // from 4. A line with a single space is rejected.
        size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
        if (sp1 == std::string::npos || sp2 == sp1) return false;
        req.method = line.substr(0, sp1);
        req.path = line.substr(sp1 + 1, sp2 - sp1 - 1);
        for (size_t pos = lineEnd + 2; pos < headerEnd;) {
            size_t eol = in.find("\r\n", pos);
            std::string h = in.substr(pos, eol - pos);
            size_t colon = h.find(':');
            if (colon != std::string::npos) {
                std::string name = h.substr(0, colon);
                // Header names ignore case, so lower case lets the content-length lookup below
                // match any spelling.
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                size_t v = h.find_first_not_of(' ', colon + 1);
                req.headers[name] = v == std::string::npos ? "" : h.substr(v);
            }
            pos = eol + 2;
        }
        size_t want = req.headers.count("content-length") ? std::stoul(req.headers["content-length"]) : 0;
        // The last read may have brought part of the body along. If 4 of 10 bytes are here, the
        // loop fetches the other 6.
        req.body = in.substr(headerEnd + 4);
        while (req.body.size() < want) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            req.body.append(buf, static_cast<size_t>(n));
        }
        return true;
    }

    static std::string head(const Route& r, const std::string& length) {
        std::string h = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nConnection: close\r\n";
        for (auto& [k, v] : r.headers) h += k + ": " + v + "\r\n";
        if (!length.empty()) h += "Content-Length: " + length + "\r\n";
        return h + "\r\n";
    }

    // Works on the worker's own copy of the route without the lock, so a reply that hangs does not
    // hold up other connections.
    void answer(int fd, const Route& r) {
        const std::string& b = r.body;
        const std::string half = b.substr(0, b.size() / 2);
        switch (r.fault) {
            case Fault::None: sendAll(fd, head(r, std::to_string(b.size())) + b); break;
            // About 12 days, so in practice the wait ends when the client leaves or the server
            // stops.
            case Fault::HangBeforeHeaders: clientGone(fd, 1 << 30); break;
            case Fault::HangMidBody:
                sendAll(fd, head(r, std::to_string(b.size())) + half);
                clientGone(fd, 1 << 30);
                break;
            case Fault::SlowDrip:
                sendAll(fd, head(r, std::to_string(b.size())));
                // clientGone() serves as both the pause and the check that someone is still
                // reading.
                for (size_t i = 0; i < b.size() && !clientGone(fd, r.dripMs); ++i)
                    if (!sendAll(fd, b.substr(i, 1))) break;
                break;
            case Fault::ResetMidBody: {
                sendAll(fd, head(r, std::to_string(b.size())) + half);
                // Lingering for zero seconds makes the close in serve() send a reset instead of an
                // orderly end.
                linger l{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
                break;
            }
            // Needs a body that is not empty: 4096 bytes are announced as 8192, but twice 0 would
            // still be true.
            case Fault::TruncatedBody: sendAll(fd, head(r, std::to_string(b.size() * 2)) + b); break;
            case Fault::EndlessChunked: {
                Route chunked = r;
                chunked.headers.push_back({"Transfer-Encoding", "chunked"});
                sendAll(fd, head(chunked, ""));
                // Chunk sizes are hexadecimal, so "4000" matches the 0x4000 bytes that follow.
                std::string chunk = "4000\r\n" + std::string(0x4000, 'z') + "\r\n";
                while (!stop_ && sendAll(fd, chunk)) {}
                break;
            }
            case Fault::HugeContentLength: {
                sendAll(fd, head(r, "1099511627776"));
                std::string zeros(0x4000, '\0');
                while (!stop_ && sendAll(fd, zeros)) {}
                break;
            }
        }
    }

    void serve(int fd) {
        SeenRequest req;
        if (readRequest(fd, req)) {
            Route r{404, "not found", {}};
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Logged before the answer, so a test can see the request while the reply is still
                // hanging.
                seen_.push_back(req);
                std::string path = req.path.substr(0, req.path.find('?'));
                // A route that includes the query wins; otherwise "/a?x=1" falls back to "/a".
                auto it = routes_.find(routes_.count(req.path) ? req.path : path);
                if (it != routes_.end()) r = it->second;
            }
            answer(fd, r);
        }
        {
            // Removed before the close, since the system may give the number to a new connection
            // as soon as it is free.
            std::lock_guard<std::mutex> lock(mutex_);
            open_.erase(fd);
        }
        ::close(fd);
    }

    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::set<int> open_;
    std::map<std::string, Route> routes_;
    std::vector<SeenRequest> seen_;
};

}  // namespace testsupport
