#pragma once
// The generated C++ source that carries the stored chunks into the program: one array per chunk
// and the resource table LoadChunk searches, sorted by resource id.

#include <string>
#include <vector>

#include "book_compiler.h"

std::string WriteResourceSource(const std::vector<CompiledChunk>& chunks,
                                const std::string& origin);
