// Temporary C streams that stand in for a program's standard input and output in tests.
#pragma once

#include <cstdio>
#include <string>

namespace brenvik::testing {

// A temporary stream holding bytes, read from the start.
inline std::FILE* StreamOf(const std::string& bytes) {
    std::FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    return f;
}

// Everything written to a temporary stream; closes it.
inline std::string ReadBack(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string s;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    std::fclose(f);
    return s;
}

}  // namespace brenvik::testing
