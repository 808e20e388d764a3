/*
 * Drives asynchronous requests and downloads against a local HTTP server and checks the code and
 * text each callback receives. Requests return at once and their answers arrive only while
 * pumpUntil runs, so a test first starts its requests, then pumps until the recorder holds the
 * expected number of entries. Time-outs do not wait for real time: the tests call the
 * checkTimeOutList functions with a step in seconds. The last test covers plain string and file
 * name helpers and needs no server.
 */
#include <algorithm>
#include <filesystem>

#include "game/kit/KitFixture.h"
#include "game/kit/ZenoCrypto.h"
#include "game/kit/ZenoStrUtils.h"
#include "support/TestHttpServer.h"

namespace {
using testsupport::Fault;

// Collects the callbacks of several requests in one list, each text prefixed with the requester's
// label, so order and origin can be checked together. The callbacks capture this, so the object
// must stay in place until no request can still answer.
struct Calls {
    std::vector<std::pair<int, std::string>> seen;
    ZenoCallback record(const std::string& who) {
        return [this, who](int code, const char* text) { seen.push_back({code, who + ":" + text}); };
    }
};

class ZenoNetworkTest : public KitFixture {
protected:
    // Only a configured server is asked at all (KitSettings::allowsRequest).
    void SetUp() override {
        KitFixture::SetUp();
        setenv("MIRABEL_KIT_SERVER", server.url("").c_str(), 1);
        // The reload comes after setenv so that the settings take in the address of this test's
        // server.
        KitSettings::getInstance().reload();
    }
    testsupport::TestHttpServer server;
};

TEST_F(ZenoNetworkTest, AnswersAndFailures) {
    server.ok("/a", "hello");
    server.status("/missing", 404);
    Calls calls;
    ASSERT_TRUE(ZenoNetwork::httpRequest(server.url("/a").c_str(), calls.record("a"), 1, 20));
    ASSERT_TRUE(ZenoNetwork::httpRequest(server.url("/missing").c_str(), calls.record("m"), 1, 20));
    // A refused scheme is reported by the false return value; the pump below waits for two
    // entries, not three.
    EXPECT_FALSE(ZenoNetwork::httpRequest("file:///etc/passwd", calls.record("f"), 1, 20));
    ASSERT_TRUE(pumpUntil([&] { return calls.seen.size() == 2; }));
    // The two answers may arrive in either order. Pairs sort by code first, which puts 0 before
    // 101.
    std::sort(calls.seen.begin(), calls.seen.end());
    EXPECT_EQ(calls.seen[0], std::make_pair(0, std::string("a:hello")));
    EXPECT_EQ(calls.seen[1], std::make_pair(101, std::string("m:")));
    EXPECT_EQ(ZenoNetwork::pendingCount(), 0u);
}

TEST_F(ZenoNetworkTest, CancelByTagSilencesLateAnswers) {
    server.fault("/slow", Fault::HangBeforeHeaders);
    server.ok("/fast", "ok");
    Calls calls;
    ZenoNetwork::httpRequest(server.url("/slow").c_str(), calls.record("s1"), 7, 20);
    ZenoNetwork::httpRequest(server.url("/slow").c_str(), calls.record("s2"), 7, 20);
    ZenoNetwork::httpRequest(server.url("/fast").c_str(), calls.record("f"), 8, 20);
    // The reference keeps this request object alive after the cancel, so an answer can still be
    // handed to it below.
    eng::RefPtr<ZenoNetwork> cancelled = ZenoNetwork::curRequestsList[0];
    ZenoNetwork::cancelRequestByTag(7);
    EXPECT_EQ(ZenoNetwork::pendingCount(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return !calls.seen.empty(); }));
    // An answer for a cancelled request that still arrives is dropped by identity.
    eng::RefPtr<eng::HttpRequest> late = eng::HttpRequest::create();
    // An object made with new starts with one reference of its own, which the release below gives
    // back.
    auto* response = new eng::HttpResponse(late.get(), true, 200, {'x'}, "", {});
    cancelled->onHttpRequestCompleted(nullptr, response);
    response->release();
    // Twenty-five seconds exceed the limit of 20, so a cancelled request still being timed would
    // add a report here.
    for (int i = 0; i < 25; ++i) ZenoNetwork::checkTimeOutList(1.0f);
    ASSERT_EQ(calls.seen.size(), 1u);
    EXPECT_EQ(calls.seen[0].second, "f:ok");
}

TEST_F(ZenoNetworkTest, TimeOutsExpireOnePerTickLastAddedFirst) {
    server.fault("/hang", Fault::HangBeforeHeaders);
    Calls calls;
    for (const char* who : {"a", "b", "c"}) ZenoNetwork::httpRequest(server.url("/hang").c_str(), calls.record(who), 1, 3);
    // With a limit of 3, two one-second ticks must expire nothing. The five ticks after that leave
    // room for three expiries even at one per tick.
    ZenoNetwork::checkTimeOutList(1);
    ZenoNetwork::checkTimeOutList(1);
    EXPECT_TRUE(calls.seen.empty());
    for (int i = 0; i < 5; ++i) ZenoNetwork::checkTimeOutList(1);
    ASSERT_EQ(calls.seen.size(), 3u);
    EXPECT_EQ(calls.seen[0], std::make_pair(103, std::string("c:")));
    EXPECT_EQ(calls.seen[1].second, "b:");
    EXPECT_EQ(calls.seen[2].second, "a:");
    // Pumps for 0.2 s with a condition that never holds, so that a second report for an expired
    // request would have time to show up.
    pumpUntil([] { return false; }, 0.2);
    EXPECT_EQ(calls.seen.size(), 3u);
}

TEST_F(ZenoNetworkTest, DownloadsReplaceTheFileOrReport102WithoutPartialFile) {
    server.ok("/pic.png", "new body");
    // The old content is longer than the new body (26 against 8 characters), so writing over it
    // without truncating would leave a tail behind.
    writeAll(dataPath("p.png"), "old content that is longer");
    Calls calls;
    ASSERT_TRUE(ZenoDownloader::downloadFile(server.url("/pic.png").c_str(), "p.png", calls.record("d")));
    ASSERT_TRUE(pumpUntil([&] { return calls.seen.size() == 1; }));
    EXPECT_EQ(calls.seen[0], std::make_pair(0, std::string("d:p.png")));
    EXPECT_EQ(readAll(dataPath("p.png")), "new body");

    // A folder in the way: the body cannot be written.
    std::filesystem::create_directories(dataPath("blocked.png/inside"));
    // The download still starts, because the obstacle only matters when the body is stored. The
    // folder has a child, so it cannot be removed like an empty one.
    ASSERT_TRUE(ZenoDownloader::downloadFile(server.url("/pic.png").c_str(), "blocked.png", calls.record("b")));
    ASSERT_TRUE(pumpUntil([&] { return calls.seen.size() == 2; }));
    EXPECT_EQ(calls.seen[1], std::make_pair(102, std::string("b:blocked.png")));
    EXPECT_FALSE(std::filesystem::is_regular_file(dataPath("blocked.png")));

    // A name that climbs out of the data folder gives null and no callback; the final count of 2
    // covers this one and the cancelled download.
    EXPECT_EQ(ZenoDownloader::downloadFile(server.url("/pic.png").c_str(), "../escape.png", calls.record("x")), nullptr);
    server.fault("/hang.png", Fault::HangBeforeHeaders);
    ZenoDownloader* d = ZenoDownloader::downloadFile(server.url("/hang.png").c_str(), "h.png", calls.record("h"));
    ZenoDownloader::cancelDownload(d);
    for (int i = 0; i < 40; ++i) ZenoDownloader::checkTimeOutList(1);
    EXPECT_EQ(calls.seen.size(), 2u);
}

TEST_F(ZenoNetworkTest, SplitJoinReplaceAndPictureNames) {
    std::vector<std::string> out;
    struct Row {
        std::string text, delim;
        int limit;
        std::vector<std::string> pieces;
    };
    // The limit counts cuts, not pieces: -1 is unlimited, 0 leaves the text whole, and 1 turns
    // a::b::c into a and b::c. Empty text still gives one empty piece. An empty delimiter splits
    // at runs of spaces and drops empty pieces.
    const Row rows[] = {
        {"", "|", -1, {""}},
        {"|17", "|", -1, {"", "17"}},
        {"|17", "|", 0, {"|17"}},
        {"a||b", "|", -1, {"a", "", "b"}},
        {"a::b::c", "::", 1, {"a", "b::c"}},
        {"  a  b c ", "", -1, {"a", "b", "c"}},
    };
    // The same vector is passed for every row, so split must discard the earlier pieces.
    for (const Row& r : rows) {
        ZenoStrUtils::split(r.text, out, r.delim, r.limit);
        EXPECT_EQ(out, r.pieces) << "'" << r.text << "' at '" << r.delim << "'";
    }
    EXPECT_EQ(ZenoStrUtils::join(",", {"one"}), "one");
    EXPECT_EQ(ZenoStrUtils::join(",", {}), "");
    std::string s = "aXbXc";
    // The replacement contains the searched text, so the scan has to continue behind what it
    // inserted; otherwise it would match its own output.
    EXPECT_EQ(ZenoStrUtils::replaceAll(s, "X", "XX"), 2);
    EXPECT_EQ(s, "aXXbXXc");

    EXPECT_EQ(ZenoCrypto::getImageFileFormat("http://h/A.JPEG"), ".jpg");
    // The extension is recognised inside a query although more parameters follow it.
    EXPECT_EQ(ZenoCrypto::getImageFileFormat("http://h/get?name=x.png&s=1"), ".png");
    EXPECT_EQ(ZenoCrypto::getImageFileFormat("http://h/a.gif"), "");
    EXPECT_EQ(ZenoCrypto::cacheFileNameForUrl("abc.png"), "714c5b741d1ae5389fe86c7c97d5614a.png");
}
}  // namespace
