/*
 * Runs HttpClient against a local test server that can answer, redirect, stall or break off, and
 * checks what the response callback reports. send() queues a request and returns an Outcome which
 * the callback fills in later; pumpUntilIdle() then alternates waiting for the network with
 * scheduler updates, which deliver the callbacks on the test's thread. The scheduler, the request
 * gate and the client are shared by the process, so SetUp installs them before anything is sent
 * and TearDown takes them down again. Outcomes are read after pumping, because before that they
 * hold just their defaults.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <thread>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/RequestGate.h"
#include "engine/scene/Scheduler.h"
#include "support/TestHttpServer.h"

using eng::HttpClient;
using eng::HttpRequest;
using eng::HttpResponse;
using testsupport::Fault;

namespace {
// The defaults describe a request whose callback has not run. calls is a count and not a flag, so
// a second delivery shows up as 2.
struct Outcome {
    int calls = 0;
    bool succeeded = false;
    long code = 0;
    std::string body, error, tag;
    bool onMainThread = false;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.ok());
        // Must be in place before a request is sent, since results reach the test through this
        // scheduler's updates.
        eng::setMainThreadScheduler(&scheduler_);
        // These tests judge the transfers, not the gate: every request to the test server goes.
        eng::setRequestGate([](const std::string&) { return true; });
        client_ = HttpClient::getInstance();
        // Short limits keep the stalled transfers brief: a hanging server costs a test about the
        // read time-out.
        client_->setTimeoutForConnect(1.0f);
        client_->setTimeoutForRead(1.5f);
    }
    void TearDown() override {
        // The client goes first, while the scheduler, the server and the outcomes its callbacks
        // write to still exist. The global scheduler pointer is cleared next because scheduler_ is
        // a member of this fixture and dies with it.
        HttpClient::destroyInstance();
        eng::setRequestGate(nullptr);
        eng::setMainThreadScheduler(nullptr);
        // Gives up the fixture's own reference before the pool is emptied, so that no request is
        // kept alive into the next test.
        last_.reset();
        eng::AutoreleasePool::getInstance().clear();
    }

    // Queues one request and returns at once. The returned reference stays valid while further
    // requests are sent, so a test can start several and check them together.
    Outcome& send(const std::string& url, HttpRequest::Type type = HttpRequest::Type::GET, std::string body = {},
                  std::vector<std::string> headers = {}) {
        outcomes_.emplace_back();
        Outcome* out = &outcomes_.back();
        auto* req = HttpRequest::create();
        // Holds the request while it is set up and sent. last_ takes its own reference before
        // release() gives this one back.
        req->retain();
        req->setUrl(url);
        req->setRequestType(type);
        // Passed with its size, so a body may contain NUL bytes.
        req->setRequestData(body.data(), body.size());
        req->setHeaders(std::move(headers));
        // The tag carries the URL through to the response, which lets a failed check name the
        // request it belongs to.
        req->setTag(url);
        std::thread::id mainId = std::this_thread::get_id();
        // Captures the Outcome by plain pointer, which is valid for the life of the fixture. The
        // thread id is taken at sending time, and the callback compares it with the thread it
        // really runs on.
        req->setResponseCallback([out, mainId](HttpClient*, HttpResponse* r) {
            ++out->calls;
            out->succeeded = r->isSucceed();
            out->code = r->getResponseCode();
            out->body = r->getResponseDataString();
            out->error = r->getErrorBuffer();
            out->tag = r->getHttpRequest()->getTag();
            out->onMainThread = std::this_thread::get_id() == mainId;
        });
        client_->send(req);
        last_ = req;
        req->release();
        return *out;
    }

    // Steps the main loop while the network works; a hang is left to ctest's time-out.
    void pumpUntilIdle() {
        while (client_->pendingCount() > 0) {
            // Waits a short while for the network and then lets the scheduler run the callbacks.
            // Waiting alone would never deliver one, and updating alone would spin.
            client_->waitForResults(0.05);
            scheduler_.update(0);
        }
    }

    testsupport::TestHttpServer server_;
    eng::Scheduler scheduler_;
    HttpClient* client_ = nullptr;
    // A deque, because adding at its end leaves references to earlier elements valid; a vector
    // could move them while callbacks still hold pointers.
    std::deque<Outcome> outcomes_;
    // The request sent last, kept so that a test can cancel it.
    eng::RefPtr<HttpRequest> last_;
};
}  // namespace

TEST_F(HttpClientTest, GetAndPostAnswerOnTheMainThreadExactlyOnce) {
    server_.ok("/hello", "hi there");
    server_.ok("/echo", "stored");
    server_.ok("/empty", "");
    server_.ok("/garbage.json", "{\"unterminated", "application/json");
    // Builds /r1 to /r5, each leading to the next, and /r5 to /hello: five redirects, which must
    // still succeed. The fault test below uses six and expects failure.
    for (int i = 1; i <= 5; ++i) server_.redirect("/r" + std::to_string(i), i == 5 ? "/hello" : "/r" + std::to_string(i + 1));

    Outcome& get = send(server_.url("/hello"));
    // Length 8 counts the NUL between "=" and "x", so a body cut at the NUL would be noticed.
    Outcome& post = send(server_.url("/echo"), HttpRequest::Type::POST, std::string("a=1&b=\0x", 8),
                         {"X-Kit: yes", "Content-Type: application/octet-stream"});
    Outcome& empty = send(server_.url("/empty"));
    Outcome& garbage = send(server_.url("/garbage.json"));
    Outcome& fiveHops = send(server_.url("/r1"));
    pumpUntilIdle();
    // Extra updates after the queue is empty give a mistaken second callback the chance to show up
    // in calls.
    for (int i = 0; i < 5; ++i) scheduler_.update(0);

    for (Outcome* o : {&get, &post, &empty, &garbage, &fiveHops}) {
        EXPECT_EQ(o->calls, 1) << o->tag;
        EXPECT_TRUE(o->succeeded) << o->tag << ": " << o->error;
        EXPECT_EQ(o->code, 200) << o->tag;
        EXPECT_TRUE(o->onMainThread) << o->tag;
    }
    EXPECT_EQ(get.body, "hi there");
    EXPECT_EQ(get.tag, server_.url("/hello"));
    EXPECT_EQ(empty.body, "");
    EXPECT_EQ(garbage.body, "{\"unterminated");
    EXPECT_EQ(fiveHops.body, "hi there");

    bool sawPost = false;
    // The requests run side by side, so the order in which the server saw them is not fixed and
    // the POST is searched for by path. sawPost keeps the checks from passing when the loop never
    // meets it.
    for (auto& r : server_.requests()) {
        if (r.path != "/echo") continue;
        sawPost = true;
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.body, std::string("a=1&b=\0x", 8));
        EXPECT_EQ(r.headers["x-kit"], "yes");
    }
    EXPECT_TRUE(sawPost);
}

// Every fault runs at once, so the test lasts about one time-out.
TEST_F(HttpClientTest, EveryInjectedFaultFailsAndNeverSucceeds) {
    server_.fault("/hang-headers", Fault::HangBeforeHeaders);
    server_.fault("/hang-body", Fault::HangMidBody);
    server_.fault("/drip", Fault::SlowDrip, std::string(1000, 'd'), 20);
    // 60000 bytes stay below the cap of 100000 set further down, so the reset is what ends this
    // transfer and not the size check.
    server_.fault("/reset", Fault::ResetMidBody, std::string(60000, 'r'));
    server_.fault("/truncated", Fault::TruncatedBody);
    server_.fault("/endless", Fault::EndlessChunked);
    server_.fault("/huge", Fault::HugeContentLength);
    server_.status("/missing-page", 404, "no");
    server_.status("/boom", 500, "error page");
    server_.redirect("/loop", "/loop");
    // The client must not follow a server from HTTP to a local file, or the file's content would
    // come back as a response body.
    server_.redirect("/to-file", "file:///etc/passwd");
    // Six redirects from /s1 to /missing-page. The expected error speaks of redirects and not of
    // status 404, so the client has to give up before it reaches the last page.
    for (int i = 1; i <= 6; ++i) server_.redirect("/s" + std::to_string(i), i == 6 ? "/missing-page" : "/s" + std::to_string(i + 1));
    server_.ok("/big", std::string(300000, 'b'));
    // Set before anything is sent. /big with 300000 bytes exceeds it, as do the endless and the
    // huge answers.
    client_->setMaxBodyBytes(100000);

    const std::string refused = "http://127.0.0.1:" + std::to_string(testsupport::TestHttpServer::refusedPort()) + "/x";
    // Each fault must fail for its own reason, not for a neighbour's (a cap hiding a reset).
    const std::vector<std::pair<std::string, std::string>> cases = {
        {refused, "connect"},
        {server_.url("/hang-headers"), "timed out"},
        {server_.url("/hang-body"), "timed out"},
        {server_.url("/drip"), "timed out"},
        {server_.url("/reset"), "reset"},
        {server_.url("/truncated"), "remaining"},
        {server_.url("/endless"), "larger than"},
        {server_.url("/huge"), "larger than"},
        {server_.url("/missing-page"), "HTTP status 404"},
        {server_.url("/boom"), "HTTP status 500"},
        {server_.url("/loop"), "redirects"},
        {server_.url("/to-file"), "file"},
        {server_.url("/s1"), "redirects"},
        {server_.url("/big"), "larger than"},
    };
    std::vector<Outcome*> outs;
    for (auto& c : cases) outs.push_back(&send(c.first));
    pumpUntilIdle();
    for (int i = 0; i < 5; ++i) scheduler_.update(0);

    for (size_t i = 0; i < cases.size(); ++i) {
        const Outcome* o = outs[i];
        EXPECT_EQ(o->calls, 1) << o->tag;
        EXPECT_FALSE(o->succeeded) << o->tag;
        EXPECT_NE(o->error.find(cases[i].second), std::string::npos) << o->tag << ": " << o->error;
        // A failed request hands over no body, even where part of one had arrived, as with /reset,
        // or where the server sent an error page, as with /boom.
        EXPECT_TRUE(o->body.empty()) << o->tag;
        EXPECT_TRUE(o->onMainThread) << o->tag;
    }
    // The first request plus five followed redirects make six hits at most.
    EXPECT_LE(server_.hits("/loop"), 6u);
}

TEST_F(HttpClientTest, LowSpeedLimitEndsATrickleLongBeforeTheTotalTimeOut) {
    server_.fault("/drip", Fault::SlowDrip, std::string(1000, 'd'), 200);
    // Raised from the fixture's 1.5 so that the total time-out cannot be what ends this transfer
    // first.
    client_->setTimeoutForRead(30.0f);
    client_->setLowSpeedLimit(100, 1);
    Outcome& o = send(server_.url("/drip"));
    pumpUntilIdle();
    EXPECT_EQ(o.calls, 1);
    EXPECT_FALSE(o.succeeded);
    // The low-speed limit ended it, not the total time-out.
    EXPECT_NE(o.error.find("too slow"), std::string::npos) << o.error;
}

// Header values come from callers (kit settings, server answers): a line break must not turn
// into headers of its own, and the request is not sent at all.
TEST_F(HttpClientTest, HeaderWithALineBreakIsRefusedUnsent) {
    server_.ok("/h", "x");
    // The cases are CR LF, LF alone, CR alone and a NUL byte. The last needs its length: 8
    // characters, the NUL and 13 more make 22.
    const std::string bad[] = {"X-Kit: a\r\nX-Injected: 1", "X-Kit: a\nX-Injected: 1", "X-Kit: a\rb",
                               std::string("X-Kit: a\0X-Injected: 1", 22)};
    eng::setLogQuiet(true);
    std::vector<Outcome*> outs;
    // The refused header stands second, behind a valid one, so a check that looks at the first
    // header alone would fail here.
    for (const std::string& h : bad) outs.push_back(&send(server_.url("/h"), HttpRequest::Type::GET, {}, {"Accept: */*", h}));
    Outcome& fine = send(server_.url("/h"), HttpRequest::Type::GET, {}, {"X-Kit: plain value"});
    pumpUntilIdle();
    eng::setLogQuiet(false);
    for (Outcome* o : outs) {
        EXPECT_EQ(o->calls, 1);
        EXPECT_FALSE(o->succeeded);
        EXPECT_TRUE(o->onMainThread);
        EXPECT_NE(o->error.find("header"), std::string::npos) << o->error;
    }
    EXPECT_TRUE(fine.succeeded) << fine.error;
    // The one hit belongs to the request with the plain value; the four refused ones never reached
    // the server.
    EXPECT_EQ(server_.hits("/h"), 1u);
    for (auto& r : server_.requests()) EXPECT_EQ(r.headers.count("x-injected"), 0u);
}

// Code that sends before any rule is installed sends nothing: it fails like a request that
// found no server.
TEST_F(HttpClientTest, WithNoGateInstalledEveryRequestIsRefused) {
    server_.ok("/x", "answer");
    // Takes away the gate that SetUp installed, which allowed everything.
    eng::setRequestGate(nullptr);
    eng::setLogQuiet(true);
    Outcome& refused = send(server_.url("/x"));
    pumpUntilIdle();
    eng::setLogQuiet(false);
    EXPECT_EQ(refused.calls, 1);
    EXPECT_FALSE(refused.succeeded);
    EXPECT_NE(refused.error.find("request gate"), std::string::npos) << refused.error;
    EXPECT_EQ(server_.hits("/x"), 0u);
    // The gate's own query gives the same refusal as the client, so callers may ask before they
    // send.
    EXPECT_FALSE(eng::isRequestAllowed(server_.url("/x")));
}

TEST_F(HttpClientTest, CancelledRequestsReachNobody) {
    server_.ok("/fast", "quick");
    server_.fault("/hang", Fault::HangBeforeHeaders);

    // The answer is already on its way to the main thread when the caller gives up.
    Outcome& fast = send(server_.url("/fast"));
    // The next send() overwrites last_, so this request needs a reference of its own.
    eng::RefPtr<HttpRequest> fastReq = last_;
    // Waits for the network without updating the scheduler, at most 100 times 0.05. The answer is
    // then ready but its callback has not run, which is the moment the cancel has to cover.
    for (int i = 0; i < 100 && !client_->waitForResults(0.05); ++i) {}
    client_->cancel(fastReq.get());

    Outcome& hung = send(server_.url("/hang"));
    client_->cancel(last_.get());
    Outcome& dropped = send(server_.url("/hang"));
    // Cancelled requests no longer count as pending, so just the third one is left. It is still
    // hanging when the client is destroyed.
    EXPECT_EQ(client_->pendingCount(), 1u);
    HttpClient::destroyInstance();
    // The old pointer must not be used after destroyInstance(), and the loop below needs a client
    // to wait on.
    client_ = HttpClient::getInstance();
    // Keeps the scheduler running for a while, so that a callback left over from any of the three
    // requests would still fire and be counted.
    for (int i = 0; i < 20; ++i) {
        client_->waitForResults(0.01);
        scheduler_.update(0);
    }
    EXPECT_EQ(fast.calls, 0);
    EXPECT_EQ(hung.calls, 0);
    EXPECT_EQ(dropped.calls, 0);
}
