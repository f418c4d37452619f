// Two copies of the reader at once on one settings store, as happens whenever the single-instance
// socket cannot be used: each saves what it changed, and the copy that ends last does not undo
// what the other saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "reader_process.h"
#include "store_writer.h"

namespace {

TEST(TwoCopiesProcessTest, TheCopyClosedLastKeepsWhatTheOtherSaved) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dir(root.path());
    ASSERT_TRUE(dir.mkdir(QStringLiteral("runtime")));
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    // A plain file where the running copy's socket would be: no copy can listen or hand over.
    QFile blocker(QDir(runtime).filePath(QStringLiteral("pelmora-%1").arg(getuid())));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const QString store = dir.filePath(QStringLiteral("settings.sqlite"));
    ASSERT_TRUE(WriteStoredText(store, u"FontName", u"David CLM"));
    ASSERT_TRUE(WriteStoredNumber(store, u"Lesson", 7));

    // Copy A, started while copy B runs: steps to the next article, bookmarks it and exits.
    const QString copyA = dir.filePath(QStringLiteral("copy-a.sh"));
    QFile script(copyA);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nexec '%1' --store '%2' --reader /bin/true key:Right "
                                "command:123\n")
                     .arg(QStringLiteral(DRIVER_PATH), store)
                     .toUtf8());
    script.close();
    ASSERT_TRUE(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));

    // Copy B reverses the text and bookmarks its article (7), starts copy A, waits for it to end,
    // and exits after it.
    const Finished b = RunToEnd(QStringLiteral(DRIVER_PATH),
                                {QStringLiteral("--store"), store, QStringLiteral("--reader"),
                                 copyA, QStringLiteral("command:122"),
                                 QStringLiteral("command:123"), QStringLiteral("secondstart")},
                                ReaderEnvironment(dir.filePath(QStringLiteral("config")), runtime));
    ASSERT_FALSE(b.crashed) << b.err;
    EXPECT_EQ(b.exitCode, 0) << b.err;
    EXPECT_NE(b.err.find("not using the socket"), std::string::npos) << b.err;
    // A ran to its end beside B, also without the socket.
    EXPECT_NE(b.out.find("second start: exit 0"), std::string::npos) << b.out;
    EXPECT_NE(b.out.find("not using the socket"), std::string::npos) << b.out;

    EXPECT_EQ(StoredNumber(store, "Lesson"), 9) << "A's article";
    EXPECT_EQ(StoredNumber(store, "Flags") & 0x800, 0x800) << "B's Reverse";
    const std::string bookmarks = StoredValue(store, "Bookmarks");
    EXPECT_TRUE(bookmarks == "bytes\t090007000000" || bookmarks == "bytes\t070009000000")
        << "A's 9 and B's 7: " << bookmarks;
}

}  // namespace
