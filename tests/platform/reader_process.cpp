/*
 * Builds the environment the reader and its tools run under, runs a program to its end and keeps
 * its exit and output, and reads results back. ParseState splits the driver's "name: value" lines.
 * StoredValue runs the settings tool on a store and trims its printed answer, and StoredNumber
 * takes a number out of that answer, so both rest on RunToEnd.
 */
#include "reader_process.h"

#include <sstream>

QProcessEnvironment ReaderEnvironment(const QString& configHome, const QString& runtimeDir) {
    // Starting from this process's environment keeps everything else the child needs; offscreen
    // lets it run without a display, and callers that test the no-display case remove
    // QT_QPA_PLATFORM again.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The interface in English whatever the machine's language: the tests read its texts.
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    // Turns on the info messages of these two categories, which the process tests look for on the
    // child's stderr.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("pelmora.instance.info=true;pelmora.index.info=true"));
    return environment;
}

Finished RunToEnd(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& environment, int timeoutMs) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Finished result;
    // On a timeout the child is killed and waited for, so none is left running, and the result
    // keeps its defaults: exit code -1, crashed, no output.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    // A child ended by a signal is not a normal exit, and its exit code then says nothing.
    result.crashed = process.exitStatus() != QProcess::NormalExit;
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}

std::map<std::string, std::string> ParseState(const std::string& out) {
    std::map<std::string, std::string> state;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        // Splits at the first ": " only, so "page: 3: a" gives name "page" and value "3: a"; lines
        // without it are skipped, and a repeated name keeps its last value.
        const std::size_t colon = line.find(": ");
        if (colon != std::string::npos) state[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return state;
}

std::string StoredValue(const QString& store, const char* name) {
    const Finished got = RunToEnd(QStringLiteral(SETTINGS_TOOL_PATH),
                                  {QStringLiteral("--store"), store, QStringLiteral("get"),
                                   QStringLiteral("program"), QString::fromUtf8(name)},
                                  QProcessEnvironment::systemEnvironment());
    // A failing tool, or a timeout (exit code -1), reads as a missing value.
    if (got.exitCode != 0) return {};
    std::string value = got.out;
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    return value;
}

long long StoredNumber(const QString& store, const char* name) {
    // "number<TAB>12 (0x0000000C)"
    const std::string value = StoredValue(store, name);
    const std::string prefix = "number\t";
    // rfind with position 0 only tests whether the value starts with the prefix; for "number\t12
    // (0x0000000C)" stoll then reads "12 (0x0000000C)" and stops at the space, giving 12.
    if (value.rfind(prefix, 0) != 0) return -1;
    return std::stoll(value.substr(prefix.size()));
}
