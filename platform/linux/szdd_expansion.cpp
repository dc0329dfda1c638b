/*
 * Expands an SZDD file by giving libmspack a table of callbacks in which a "file" is a Stream in
 * memory, so the library reads a descriptor that is already open and writes into a
 * FileReplacement. ExpandSzdd rewinds the source, has the header read, extracts, and then compares
 * the bytes written with the length in the header. IsSzddHeader needs only the first bytes and
 * does not touch the library.
 */
#include "platform/linux/szdd_expansion.h"

#include <dlfcn.h>
#include <mspack.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/linux/fd_io.h"
#include "platform/linux/file_replacement.h"

namespace brenvik::platform {
namespace {

constexpr char kSignature[] = "SZDD\x88\xF0\x27\x33";
constexpr char kQBasicSignature[] = "SZ \x88\xF0\x27\x33\xD1";
// Both signatures have this length without their terminating NUL, so one count serves both
// comparisons.
constexpr std::size_t kSignatureBytes = 8;
constexpr std::size_t kQBasicHeaderBytes = 12;

// How many bytes pass between two questions whether the copy should stop.
constexpr std::uint64_t kStopCheckBytes = 1 << 20;

// The files libmspack reads and writes: the "file names" handed to it are pointers to these,
// and the system below opens a name by returning it.
struct Stream {
    // Stays -1 in the destination's stream, where Seek and Tell would fail.
    int fd = -1;                     // the source
    FileReplacement* out = nullptr;  // the destination
    const std::function<bool()>* stopped = nullptr;
    std::uint64_t bytes = 0;  // read from the source, or written to the destination
    std::uint64_t nextCheck = kStopCheckBytes;
};

Stream* StreamOf(mspack_file* file) {
    return reinterpret_cast<Stream*>(file);
}

mspack_file* Open(mspack_system*, const char* name, int) {
    return reinterpret_cast<mspack_file*>(const_cast<char*>(name));
}

void Close(mspack_file*) {}

int Read(mspack_file* file, void* buffer, int size) {
    Stream& s = *StreamOf(file);
    // Counted from the bytes already read: if the question is asked at 1,050,000, the next is due
    // at 2,098,576. Returning -1 makes the library see a stop as a read error.
    if (s.bytes >= s.nextCheck) {
        s.nextCheck = s.bytes + kStopCheckBytes;
        if (*s.stopped && (*s.stopped)()) return -1;
    }
    const ssize_t n = ReadSome(s.fd, buffer, static_cast<std::size_t>(size), *s.stopped);
    if (n < 0) return -1;
    s.bytes += static_cast<std::uint64_t>(n);
    return static_cast<int>(n);
}

int Write(mspack_file* file, void* buffer, int size) {
    Stream& s = *StreamOf(file);
    // All or nothing: bytes grows only by blocks that out accepted, which ExpandSzdd relies on for
    // its final comparison.
    if (!s.out->write(static_cast<const char*>(buffer), static_cast<std::size_t>(size))) return -1;
    s.bytes += static_cast<std::uint64_t>(size);
    return size;
}

int Seek(mspack_file* file, off_t offset, int mode) {
    const int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET
                       : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR
                                                     : SEEK_END;
    // lseek returns the new offset, but libmspack expects 0 for success.
    return ::lseek(StreamOf(file)->fd, offset, whence) < 0 ? -1 : 0;
}

off_t Tell(mspack_file* file) {
    return ::lseek(StreamOf(file)->fd, 0, SEEK_CUR);
}

void Message(mspack_file*, const char*, ...) {}

void* Alloc(mspack_system*, std::size_t size) {
    return std::malloc(size);
}

void Free(void* p) {
    std::free(p);
}

// libmspack passes the source first, memcpy takes the destination first.
void Copy(void* from, void* to, std::size_t size) {
    std::memcpy(to, from, size);
}

// Filled by position, so the order must be that of mspack_system's members; the last one has to be
// null.
mspack_system kSystem = {Open, Close, Read, Write, Seek, Tell, Message, Alloc, Free, Copy, nullptr};

// libmspack, loaded on the first expansion (its soname): a program that expands nothing starts
// without it. Only its two functions that make and end a decompressor are called by name.
struct Library {
    msszdd_decompressor* (*create)(mspack_system*) = nullptr;
    void (*destroy)(msszdd_decompressor*) = nullptr;
};

const Library& Mspack() {
    // Initialised once, even with several threads; a failed load is remembered too and not tried
    // again.
    static const Library library = [] {
        Library l;
        void* so = ::dlopen("libmspack.so.0", RTLD_NOW | RTLD_LOCAL);
        if (so == nullptr) return l;
        l.create = reinterpret_cast<msszdd_decompressor* (*)(mspack_system*)>(
            ::dlsym(so, "mspack_create_szdd_decompressor"));
        l.destroy = reinterpret_cast<void (*)(msszdd_decompressor*)>(
            ::dlsym(so, "mspack_destroy_szdd_decompressor"));
        // One missing function clears both, so testing create alone is enough before destroy is
        // used.
        if (l.create == nullptr || l.destroy == nullptr) l = Library{};
        return l;
    }();
    return library;
}

struct DecompressorDeleter {
    void operator()(msszdd_decompressor* d) const { Mspack().destroy(d); }
};

}  // namespace

bool IsSzddHeader(const char* bytes, std::size_t size) {
    // The size is tested before memcmp reads. With 13 bytes the QBasic variant can still match,
    // plain SZDD cannot.
    if (size >= kSzddProbeBytes && std::memcmp(bytes, kSignature, kSignatureBytes) == 0) {
        return true;
    }
    return size >= kQBasicHeaderBytes && std::memcmp(bytes, kQBasicSignature, kSignatureBytes) == 0;
}

bool ExpandSzdd(int source, FileReplacement& out, const std::function<bool()>& stopped) {
    if (::lseek(source, 0, SEEK_SET) != 0) return false;
    if (Mspack().create == nullptr) return false;
    std::unique_ptr<msszdd_decompressor, DecompressorDeleter> szdd(Mspack().create(&kSystem));
    if (!szdd) return false;
    Stream in{source, nullptr, &stopped};
    Stream expanded{-1, &out, &stopped};
    // The addresses of the two streams travel as names and come back from Open, so both must live
    // until close.
    msszddd_header* header = szdd->open(szdd.get(), reinterpret_cast<const char*>(&in));
    if (header == nullptr) return false;
    const int result = szdd->extract(szdd.get(), header, reinterpret_cast<const char*>(&expanded));
    // Read before close, which frees the header. The sign is tested before the cast, which would
    // turn a negative length into a huge one. A header that says 1000 with 990 bytes written gives
    // false, whatever extract returned.
    const bool whole =
        header->length >= 0 && expanded.bytes == static_cast<std::uint64_t>(header->length);
    szdd->close(szdd.get(), header);
    return result == MSPACK_ERR_OK && whole;
}

}  // namespace brenvik::platform
