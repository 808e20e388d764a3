// kit-server: a small local server with sample content for the game's kit, so that the
// house ads, the cross-promotion feed and a content update can be seen working on one
// machine. It listens on 127.0.0.1 only and serves its content folder as static files.
//   kit-server [--port N] [--content DIR] [--port-file FILE] [--lifetime SECONDS]
// Port 0 (the default) takes a free port; the chosen port is printed and, with --port-file,
// written to that file.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {
// The handler only stores a flag, because a signal can arrive in the middle of any call and little
// else is allowed there. The loop in main reads the flag between clients.
volatile sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }

struct Options {
    int port = 0;
    std::string content = KIT_SERVER_CONTENT;
    std::string portFile;
    // Seconds until the server ends by itself; 0 means it runs until a signal comes.
    long lifetime = 0;
};

struct Answer {
    int status = 200;
    std::string type = "text/plain";
    std::string body;
};

// False means the file could not be opened. An empty file still counts as read and gives an empty
// string.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Only plain names are served: no hidden files, no way out of the content folder.
bool plainName(const std::string& name) {
    // Dots are allowed inside a name, as in ad_banner.png, so it is this test on the first
    // character that refuses "..".
    if (name.empty() || name[0] == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

// Content types by extension; what a static web server's own table gives for these files
// does not matter to the game.
std::string typeOf(const std::string& path) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".png", "image/png"}, {".json", "application/json"}, {".xml", "text/xml"},
        {".action", "text/xml"}, {".zip", "application/zip"},
    };
    for (auto& [ext, type] : kTypes)
        if (path.size() >= std::strlen(ext) && path.compare(path.size() - std::strlen(ext), std::string::npos, ext) == 0)
            return type;
    return "text/plain";
}

// The value of `name` in a query ("a=1&wh=480_80"), as it was sent; empty when absent.
std::string queryValue(const std::string& query, const std::string& name) {
    for (size_t pos = 0; pos <= query.size();) {
        size_t end = query.find('&', pos);
        if (end == std::string::npos) end = query.size();
        if (query.compare(pos, name.size() + 1, name + "=") == 0) return query.substr(pos + name.size() + 1, end - pos - name.size() - 1);
        pos = end + 1;
    }
    return "";
}

// Serves the content folder as a static web server does: the path names a file (repeated
// slashes count as one), the query is ignored. Two differences: a house-ad request
// ("/AdvertiseInterface/request?...&wh=480_80") is answered from the file for its size,
// AdvertiseInterface/480_80.xml, which a web server's configuration does with one line; and
// "{{origin}}" in the ad settings, house ads and feed becomes this server's address as they
// are sent, which docs/static-hosting.md does once when the tree is copied to a web server.
class KitServer {
public:
    KitServer(Options o) : opt_(std::move(o)) {}

    Answer route(const std::string& path, const std::string& query) const {
        std::string rel;
        for (size_t pos = 0; pos < path.size();) {
            size_t end = path.find('/', pos);
            if (end == std::string::npos) end = path.size();
            std::string part = path.substr(pos, end - pos);
            pos = end + 1;
            if (part.empty()) continue;
            if (!plainName(part)) return notFound();
            rel += (rel.empty() ? "" : "/") + part;
        }
        if (rel == "AdvertiseInterface/request") {
            std::string wh = queryValue(query, "wh");
            if (!plainName(wh)) return notFound();
            rel = "AdvertiseInterface/" + wh + ".xml";
        }
        Answer a{200, typeOf(rel), ""};
        if (rel.empty() || !readFile(opt_.content + "/" + rel, a.body)) return notFound();
        if (a.type != "image/png" && a.type != "application/zip" && a.type != "text/plain")
            for (size_t p; (p = a.body.find("{{origin}}")) != std::string::npos;) a.body.replace(p, 10, origin_);
        return a;
    }

    // Must be called before the first request, and can only be called once the port is known; the
    // feed, the ad settings and the house ads all build their addresses from this value.
    void setOrigin(std::string origin) { origin_ = std::move(origin); }

private:
    static Answer notFound() { return {404, "text/plain", "not found"}; }

    Options opt_;
    std::string origin_;
};

// send may accept only part of the data, so the loop goes on from the first byte not yet taken.
// MSG_NOSIGNAL turns a connection closed by the client into a false result instead of a SIGPIPE
// that would end the server.
bool sendAll(int fd, const std::string& data) {
    for (size_t done = 0; done < data.size();) {
        ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Answers one request; the caller keeps ownership of fd and closes it, also after the early
// returns that send nothing.
void serve(int fd, const KitServer& server) {
    std::string in;
    char buf[4096];
    // Reads up to the blank line that ends the request head, or until 16384 bytes have come in. A
    // body is not waited for, as only GET is answered.
    while (in.find("\r\n\r\n") == std::string::npos && in.size() < 16384) {
        pollfd p{fd, POLLIN, 0};
        // Clients are served one after another, so a silent one would hold up all the others; it
        // is dropped after 5 seconds without data.
        if (::poll(&p, 1, 5000) <= 0) return;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        in.append(buf, static_cast<size_t>(n));
    }
    std::string line = in.substr(0, in.find("\r\n"));
    // In "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters from
    // 4. With one space or none, sp2 is not greater than sp1 and the answer stays 400.
    size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
    Answer a{400, "text/plain", "bad request"};
    std::string target;
    if (sp1 != std::string::npos && sp2 > sp1 && line.substr(0, sp1) == "GET") {
        target = line.substr(sp1 + 1, sp2 - sp1 - 1);
        size_t q = target.find('?');
        a = server.route(target.substr(0, q), q == std::string::npos ? "" : target.substr(q + 1));
    }
    std::printf("%d %s\n", a.status, target.c_str());
    std::fflush(stdout);
    sendAll(fd, "HTTP/1.1 " + std::to_string(a.status) + (a.status == 200 ? " OK" : " Error") +
                    "\r\nContent-Type: " + a.type + "\r\nContent-Length: " + std::to_string(a.body.size()) +
                    "\r\nConnection: close\r\n\r\n" + a.body);
}

// Arguments come in pairs, so a flag without a value is refused just like an unknown one.
bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return false;
        std::string v = argv[++i];
        if (a == "--port") o.port = std::atoi(v.c_str());
        else if (a == "--content") o.content = v;
        else if (a == "--port-file") o.portFile = v;
        else if (a == "--lifetime") o.lifetime = std::atol(v.c_str());
        else return false;
    }
    // 0 passes because it asks for a free port; the upper limit keeps the later cast to uint16_t
    // from cutting the number.
    return o.port >= 0 && o.port < 65536;
}
}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!parseArgs(argc, argv, opt)) {
        std::fprintf(stderr, "usage: kit-server [--port N] [--content DIR] [--port-file FILE] [--lifetime SECONDS]\n");
        return 2;
    }
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Lets a restarted server bind the same fixed port while old connections are still in
    // TIME_WAIT.
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(opt.port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
        std::perror("kit-server: cannot listen");
        return 1;
    }
    // With port 0 the system picks the number during bind, so the real one has to be read back
    // here.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    int port = ntohs(addr.sin_port);
    KitServer server(opt);
    server.setOrigin("http://127.0.0.1:" + std::to_string(port));
    std::printf("kit-server listening on http://127.0.0.1:%d (content: %s)\n", port, opt.content.c_str());
    std::fflush(stdout);
    // Written after listen has succeeded, so the port in the file already takes connections.
    if (!opt.portFile.empty()) std::ofstream(opt.portFile) << port << "\n";

    signal(SIGINT, onSignal);
    signal(SIGTERM, onSignal);
    // The steady clock keeps the lifetime right even if the system time is changed.
    auto start = std::chrono::steady_clock::now();
    while (!gStop) {
        if (opt.lifetime > 0 && std::chrono::steady_clock::now() - start > std::chrono::seconds(opt.lifetime)) break;
        pollfd p{fd, POLLIN, 0};
        // The 200 ms limit brings the loop back to the stop flag and the lifetime when no client
        // comes. A poll broken off by a signal also ends up there.
        if (::poll(&p, 1, 200) <= 0) continue;
        int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        serve(client, server);
        ::close(client);
    }
    ::close(fd);
    return 0;
}
