#pragma once
// The text records of one chunk in a file of the book's source, as typed: each record's lines
// joined with one space, rules (and @verses, which writes no record) left out. Tests compare what
// the reader gives back with these.

#include <fstream>
#include <string>
#include <vector>

inline std::vector<std::string> SourceRecords(const std::string& path, int chunk) {
    std::ifstream in(path);
    std::vector<std::string> records;
    bool inChunk = false;
    bool open = false;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!line.empty() && line[0] == '#') continue;
        if (!line.empty() && line[0] == '@') {
            if (line.rfind("@chunk", 0) == 0) {
                inChunk = std::stoi(line.substr(7)) == chunk;
                open = false;
                continue;
            }
            // Rules hold no text, and @verses only numbers the lines that follow.
            open = inChunk && line.rfind("@rule", 0) != 0 && line.rfind("@verses", 0) != 0;
            if (open) records.emplace_back();
            continue;
        }
        if (line.empty()) {
            open = false;
            continue;
        }
        if (!open) continue;
        std::string& record = records.back();
        if (!record.empty()) {
            record += ' ';
            line.erase(0, line.find_first_not_of(' '));
        }
        record += line;
    }
    return records;
}
