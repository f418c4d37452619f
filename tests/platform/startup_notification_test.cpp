// The message that ends a launcher's startup notification, and its cutting into client messages.
#include "platform/startup_notification.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(StartupNotificationTest, TheIdIsQuotedOnlyWhenItMustBe) {
    const struct {
        QByteArray id;
        QByteArray message;
    } cases[] = {
        {"reader-4711-host_TIME123456", "remove: ID=reader-4711-host_TIME123456"},
        {"two words", "remove: ID=\"two words\""},
        {"say\"hi\"", "remove: ID=\"say\\\"hi\\\"\""},
        {"back\\slash", "remove: ID=\"back\\\\slash\""},
        {"\\\" ", "remove: ID=\"\\\\\\\" \""},
        {"=:,'", "remove: ID==:,'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartupRemoveMessage(c.id), c.message) << c.id.constData();
}

TEST(StartupNotificationTest, TheMessageAndItsEndingNulGoOutInPiecesOfTwentyBytes) {
    const struct {
        int length;
        std::size_t pieces;
    } cases[] = {{0, 1}, {1, 1}, {19, 1}, {20, 2}, {21, 2}, {39, 2}, {40, 3}, {131, 7}};
    for (const auto& c : cases) {
        QByteArray message(c.length, 'x');
        for (int i = 0; i < c.length; ++i) message[i] = char('a' + i % 26);
        const auto pieces = StartupMessagePieces(message);
        ASSERT_EQ(pieces.size(), c.pieces) << "length " << c.length;
        QByteArray joined;
        for (const auto& piece : pieces) joined.append(piece.data(), piece.size());
        // The text, then only NULs: at least one, and fewer than a whole piece past the text.
        EXPECT_EQ(joined.left(c.length), message) << "length " << c.length;
        const QByteArray rest = joined.mid(c.length);
        EXPECT_GE(rest.size(), 1) << "length " << c.length;
        EXPECT_LE(rest.size(), 20) << "length " << c.length;
        EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](char b) { return b == 0; }))
            << "length " << c.length;
    }
}

TEST(StartupNotificationTest, NothingIsSentWithoutAnXServerOrAnId) {
    // These tests run on the offscreen platform; the X11 case runs under Xvfb on its own.
    EXPECT_FALSE(EndStartupNotification("reader_TIME1"));
    EXPECT_FALSE(EndStartupNotification(QByteArray()));
}

}  // namespace
