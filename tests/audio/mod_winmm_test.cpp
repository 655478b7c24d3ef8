// SPDX-License-Identifier: GPL-3.0-or-later
// The media module: which commands it sends, and how it reads the replies.

#include <gtest/gtest.h>

#include "audio/mod_winmm.h"
#include "fake_platform.h"

namespace quorvane::test {
namespace {

// The media module over a device that answers with scripted replies.
struct MediaFixture {
    // The device answers by command: any command starting with Open gets openReply, the length
    // query gets lengthReply, every other command an empty reply; the replies are read at each
    // call, so a test may change them after opening.
    MediaFixture() {
        device.mediaDevice = [this](const std::string& command) {
            if (command.rfind("Open", 0) == 0) return openReply;
            if (command == "status media length") return lengthReply;
            return std::string();
        };
    }
    // The device's answer captures this, so a copy would still answer from the original's replies;
    // copying is shut off.
    MediaFixture(const MediaFixture&) = delete;
    MediaFixture& operator=(const MediaFixture&) = delete;

    // The commands the device was sent, in order.
    std::vector<std::string> Sent() const {
        std::vector<std::string> sent;
        for (const auto& call : device.media) sent.push_back(call.command);
        return sent;
    }

    std::string openReply = "1";
    std::string lengthReply = "  61234   ";
    FakePlatform device;
    mod_Winmm media{device};
};

TEST(ModWinmm, NothingOpenSendsNothing) {
    MediaFixture f;
    // With nothing open, each call gives no reply at all rather than an empty one, and the device
    // is sent nothing; ReplyToLong reads that absent reply as 0.
    EXPECT_EQ(f.media.PlayMedia(), std::nullopt);
    EXPECT_EQ(f.media.MediaLength(), std::nullopt);
    EXPECT_EQ(f.media.CloseMedia(), std::nullopt);
    EXPECT_TRUE(f.Sent().empty());
    EXPECT_EQ(ReplyToLong(f.media.MediaLength()), 0);
}

TEST(ModWinmm, OpenSendsItsThreeCommandsAndASecondOpenNothing) {
    MediaFixture f;
    EXPECT_EQ(f.media.OpenMedia("/my games/q/Music1.mid"), "1");
    EXPECT_EQ(f.Sent(), (std::vector<std::string>{"close all", "Open \"/my games/q/Music1.mid\" alias media",
                                                  "set media time format milliseconds"}));
    // A second open while one is open is refused without a word to the device, so the count stays
    // at three.
    EXPECT_EQ(f.media.OpenMedia("/q/Music2.mid"), std::nullopt);
    EXPECT_EQ(f.Sent().size(), 3u);
    EXPECT_EQ(f.media.MediaLength(), "61234");  // blanks around the reply removed
    EXPECT_EQ(ReplyToLong(f.media.MediaLength()), 61234);
    EXPECT_EQ(f.media.CloseMedia(), "");
    EXPECT_EQ(f.Sent().back(), "close all");
    EXPECT_FALSE(f.media.IsOpen());
}

TEST(ModWinmm, AnOpenIsSuccessfulOnlyWhenItsReplyReadsAsANonZeroNumber) {
    // A reply opens only when, blanks aside, it is digits and not zero: "1 extra" fails, while 300
    // nines still opens.
    const std::vector<std::pair<std::string, bool>> cases{
        {"1", true}, {" 7 ", true}, {"0", false}, {"", false}, {"error: file not found", false},
        {"1 extra", false}, {std::string(300, '9'), true}};
    for (const auto& [reply, opens] : cases) {
        MediaFixture f;
        f.openReply = reply;
        f.media.OpenMedia("/q/a.mid");
        EXPECT_EQ(f.media.IsOpen(), opens) << reply;
    }
}

TEST(ModWinmm, RepliesAreCutToTheBufferAndAtTheirNul) {
    MediaFixture f;
    f.media.OpenMedia("/q/a.mid");
    f.lengthReply = std::string(200, '5');
    EXPECT_EQ(f.media.MediaLength()->size(), mod_Winmm::ReplyCapacity - 1);
    // Built with a length of 10 so the embedded NUL and what follows stay in the string; the reply
    // must stop at the NUL.
    f.lengthReply = std::string("42\0garbage", 10);
    EXPECT_EQ(f.media.MediaLength(), "42");
}

}  // namespace
}  // namespace quorvane::test
