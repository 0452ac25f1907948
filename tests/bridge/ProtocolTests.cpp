#include "BrowserBridge/protocol/BridgeMessage.h"
#include "BrowserBridge/protocol/BridgeSession.h"
#include "BrowserBridge/protocol/FrameDecoder.h"
#include "BrowserBridge/protocol/HostRelay.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

using namespace tolvin::bridge;
using nlohmann::json;

namespace {

std::vector<std::string> frames(FrameDecoder& decoder) {
    std::vector<std::string> out;
    while (auto payload = decoder.next()) {
        out.push_back(*payload);
    }
    return out;
}

TEST(FrameDecoder, SplitsAStreamFedInAnyPieces) {
    for (ByteOrder order : {ByteOrder::Native, ByteOrder::Network}) {
        const std::string stream = encodeFrame("{\"a\":1}", order) + encodeFrame("1", order) +
                                   encodeFrame(std::string("\0\xff\xc3", 3), order);
        for (std::size_t piece : {std::size_t(1), std::size_t(3), std::size_t(5), stream.size()}) {
            FrameDecoder decoder(order);
            for (std::size_t at = 0; at < stream.size(); at += piece) {
                ASSERT_TRUE(decoder.feed(std::string_view(stream).substr(at, piece)));
            }
            EXPECT_EQ(frames(decoder),
                      (std::vector<std::string>{"{\"a\":1}", "1", std::string("\0\xff\xc3", 3)}))
                << "piece " << piece;
            EXPECT_FALSE(decoder.hasPartialFrame());
        }
    }
}

TEST(FrameDecoder, NetworkOrderIsBigEndian) {
    EXPECT_EQ(encodeFrame("xy", ByteOrder::Network), std::string("\0\0\0\2xy", 6));
}

TEST(FrameDecoder, KeepsAPartialFrameUntilItsLastByte) {
    FrameDecoder decoder(ByteOrder::Native);
    const std::string frame = encodeFrame("hello", ByteOrder::Native);
    decoder.feed(frame.substr(0, frame.size() - 1));
    EXPECT_FALSE(decoder.next());
    EXPECT_TRUE(decoder.hasPartialFrame());
    decoder.feed(frame.substr(frame.size() - 1));
    EXPECT_EQ(decoder.next(), "hello");
}

TEST(FrameDecoder, AnEmptyFrameOrALengthOverTheLimitBreaksTheStreamForGood) {
    for (std::uint32_t bad : {0u, 9u}) {
        FrameDecoder decoder(ByteOrder::Native, 8);
        EXPECT_TRUE(decoder.feed(encodeFrame(std::string(8, 'x'), ByteOrder::Native)));
        // Refused from the length alone, before any payload arrives, and even
        // behind a frame not yet taken.
        EXPECT_FALSE(
            decoder.feed(encodeFrame(std::string(bad, 'x'), ByteOrder::Native).substr(0, 4)))
            << bad;
        EXPECT_TRUE(decoder.failed());
        EXPECT_EQ(decoder.rejectedLength(), bad);
        EXPECT_FALSE(decoder.next());
        EXPECT_FALSE(decoder.feed(encodeFrame("ok", ByteOrder::Native)));
        EXPECT_FALSE(decoder.next());
        EXPECT_EQ(decoder.bufferedBytes(), 0u);
    }
}

TEST(FrameDecoder, TheDefaultLimitIsOneMebibyte) {
    FrameDecoder decoder(ByteOrder::Network);
    const std::uint32_t over = htonl(static_cast<std::uint32_t>(kMaxMessageBytes + 1));
    EXPECT_FALSE(decoder.feed(std::string_view(reinterpret_cast<const char*>(&over), 4)));
    FrameDecoder atLimit(ByteOrder::Network);
    EXPECT_TRUE(atLimit.feed(encodeFrame(std::string(kMaxMessageBytes, ' '), ByteOrder::Network)));
    EXPECT_TRUE(atLimit.next());
}

TEST(BridgeMessage, AcceptsEachShapeAndReadsItBack) {
    const json samples[] = {
        {{"type", "hello"}, {"version", 1}, {"browser", {{"pid", 42}, {"exe", "/usr/bin/x"}}}},
        {{"type", "read"}, {"id", 3}},
        {{"type", "read"},
         {"id", 3},
         {"windows",
          {{{"windowId", 1}, {"tabId", 9}, {"tabIndex", 2}, {"url", "https://a.example/"}},
           {{"windowId", 2}, {"tabId", nullptr}, {"tabIndex", nullptr}, {"url", nullptr}}}}},
        {{"type", "redirect"},
         {"id", 4},
         {"tabs", {{{"windowId", 1}, {"tabId", 9}}, {{"windowId", 2}, {"tabIndex", 3}}}}},
        {{"type", "redirect"}, {"id", 4}, {"errors", {"no tab"}}},
        {{"type", "error"}, {"id", 5}, {"message", "failed"}},
    };
    for (const json& sample : samples) {
        const auto message = BridgeMessage::fromJson(sample);
        ASSERT_TRUE(message) << sample;
        EXPECT_EQ(message->toJson(), sample);
        EXPECT_EQ(BridgeMessage::decode(message->encode())->toJson(), sample);
    }
}

TEST(BridgeMessage, RefusesWrongShapes) {
    const char* samples[] = {
        "[]",
        "{}",
        R"({"type":"read"})",
        R"({"type":"read","id":-1})",
        R"({"type":"read","id":2147483648})",
        R"({"type":"read","id":1.5})",
        R"({"type":"read","id":"1"})",
        R"({"type":"bogus","id":1})",
        R"({"type":"read","id":1,"windows":{}})",
        R"({"type":"read","id":1,"windows":[{"windowId":1,"tabId":2,"tabIndex":1}]})",
        R"({"type":"read","id":1,"windows":[{"windowId":1,"tabId":2,"tabIndex":1,"url":5}]})",
        R"({"type":"read","id":1,"windows":[{"windowId":null,"tabId":2,"tabIndex":1,"url":""}]})",
        R"({"type":"read","id":1,"windows":[{"windowId":4294967296,"tabId":2,"tabIndex":1,"url":""}]})",
        R"({"type":"read","id":1,"windows":[{"windowId":1,"tabId":"2","tabIndex":1,"url":""}]})",
        R"({"type":"redirect","id":1})",
        R"({"type":"redirect","id":1,"tabs":[],"errors":[]})",
        R"({"type":"redirect","id":1,"tabs":[{"windowId":1}]})",
        R"({"type":"redirect","id":1,"tabs":[{"windowId":1,"tabId":2,"tabIndex":1}]})",
        R"({"type":"redirect","id":1,"tabs":[{"windowId":1,"tabIndex":0}]})",
        R"({"type":"redirect","id":1,"errors":[1]})",
        R"({"type":"error","id":1})",
        R"({"type":"hello","version":1,"browser":{"pid":0,"exe":""}})",
        R"({"type":"hello","version":1,"browser":{"exe":""}})",
        R"({"type":"hello","version":1})",
        "{\"type\":\"error\",\"id\":1,\"message\":\"\xff\"}",
        "not json",
        "",
    };
    for (const char* sample : samples) {
        EXPECT_FALSE(BridgeMessage::decode(sample)) << sample;
    }
}

TEST(HostRelay, PassesOnlyWhatEachDirectionCarries) {
    const json read = BridgeMessage::read(1).toJson();
    const json answer = {{"type", "read"}, {"id", 1}, {"windows", json::array()}};
    const json hello = BridgeMessage::hello(5, "/x").toJson();
    EXPECT_EQ(HostRelay::fromApplication(read), read);
    EXPECT_FALSE(HostRelay::fromApplication(answer));
    EXPECT_FALSE(HostRelay::fromApplication(hello));
    EXPECT_EQ(HostRelay::fromBrowser(answer), answer);
    EXPECT_FALSE(HostRelay::fromBrowser(read));
    // A browser can't pose as the host that reports which browser it is.
    EXPECT_FALSE(HostRelay::fromBrowser(hello));
    // Extra keys do not pass.
    json padded = answer;
    padded["page"] = "<html>";
    EXPECT_EQ(HostRelay::fromBrowser(padded), answer);
}

TEST(BridgeSession, MatchesAnswersToTheAwaitedRequest) {
    BridgeSession session;
    using Outcome = BridgeSession::Outcome;
    EXPECT_EQ(session.receive({{"type", "error"}, {"id", 1}, {"message", "x"}}).outcome,
              Outcome::Rejected)
        << "nothing before the hello";
    EXPECT_EQ(session.receive(BridgeMessage::hello(77, "/b").toJson()).outcome, Outcome::Hello);
    EXPECT_EQ(session.hello()->browserPid, 77);
    EXPECT_EQ(session.receive(BridgeMessage::hello(78, "/b").toJson()).outcome, Outcome::Rejected);

    const json first = session.makeRead();
    session.abandon();
    const json second = session.makeRedirect({{1, 2, std::nullopt}});
    EXPECT_NE(first["id"], second["id"]);
    const json lateRead = {{"type", "read"}, {"id", first["id"]}, {"windows", json::array()}};
    EXPECT_EQ(session.receive(lateRead).outcome, Outcome::Stale);
    const json wrongKind = {{"type", "read"}, {"id", second["id"]}, {"windows", json::array()}};
    EXPECT_EQ(session.receive(wrongKind).outcome, Outcome::Rejected);
    EXPECT_EQ(session.receive(BridgeMessage::read(9).toJson()).outcome, Outcome::Rejected)
        << "the browser asks nothing";
    const json done = {{"type", "redirect"}, {"id", second["id"]}, {"errors", json::array()}};
    EXPECT_EQ(session.receive(done).outcome, Outcome::Answer);
    EXPECT_FALSE(session.isAwaiting());
}

} // namespace
