// Copies that expand files stored in the SZDD format of COMPRESS.EXE (and its QBasic variant),
// through libmspack (loaded on the first expansion), reading from a descriptor the caller has
// opened and checked.
#pragma once

#include <cstddef>
#include <functional>

namespace brenvik::platform {

class FileReplacement;

// The longest header of the format; a shorter file is an ordinary file.
inline constexpr std::size_t kSzddProbeBytes = 14;

// Whether a file that begins with these bytes (all of them, or the whole file when shorter) is
// stored in SZDD format: a whole header with its signature.
bool IsSzddHeader(const char* bytes, std::size_t size);

// Expands the SZDD file open as source, from its first byte, into out. stopped is asked now and
// then; false when it answered true, when a read or write fails, when the data is damaged (the
// expanded bytes are not as many as the header declares) or when libmspack cannot be loaded.
bool ExpandSzdd(int source, FileReplacement& out, const std::function<bool()>& stopped);

}  // namespace brenvik::platform
