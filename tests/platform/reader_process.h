#pragma once
// Running the reader, the driver and the settings tool as separate processes, each with its own
// settings folder and a shared runtime folder (where the single-instance socket lives).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <string>

// A process environment: this one's, offscreen, in English, with the given config and runtime
// folders and the single-instance and index-dialog messages shown.
QProcessEnvironment ReaderEnvironment(const QString& configHome, const QString& runtimeDir);

struct Finished {
    int exitCode = -1;
    bool crashed = true;
    std::string out;
    std::string err;
};

// Runs a program to its end (at most timeoutMs).
Finished RunToEnd(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& environment, int timeoutMs = 30000);

// The driver's "name: value" lines.
std::map<std::string, std::string> ParseState(const std::string& out);

// A value of the program's key in a settings store, read through the settings tool as it prints
// it ("" when missing), and a number value as a number (-1 when missing or not a number).
std::string StoredValue(const QString& store, const char* name);
long long StoredNumber(const QString& store, const char* name);
