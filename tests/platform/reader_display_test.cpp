// The reader started where there is no display: it says what to do and ends with 1, instead of
// the abort (exit 134) Qt ends it with.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "reader_process.h"

namespace {

TEST(ReaderWithoutDisplay, SaysHowToStartItAndEndsWithOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment environment = ReaderEnvironment(dir.path(), dir.path());
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    const Finished run = RunToEnd(QStringLiteral(READER_PATH), {}, environment);
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("there is no display to show the reader on"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("xvfb-run -a pelmora"), std::string::npos) << run.err;
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "no setting was read or written";
}

}  // namespace
