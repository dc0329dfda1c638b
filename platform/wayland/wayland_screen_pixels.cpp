#include "platform/wayland/wayland_screen_pixels.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_session.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"

namespace brenvik::platform::wayland {

// How long the compositor has to copy one pixel.
constexpr int kCopyWaitMs = 2000;
// How often the watches are armed again in a row when repaints keep coming meanwhile.
constexpr int kArmRounds = 8;

struct ScreenCopy {
    ~ScreenCopy() { release(); }

    void release() {
        if (frame != nullptr) zwlr_screencopy_frame_v1_destroy(frame);
        if (buffer != nullptr) wl_buffer_destroy(buffer);
        if (data != nullptr) munmap(data, size);
        frame = nullptr;
        buffer = nullptr;
        data = nullptr;
    }

    // Makes the buffer the compositor described and asks for the copy into it.
    void copyInto(wl_shm* shm) {
        size = static_cast<std::size_t>(stride) * height;
        const int fd = memfd_create("brenvik-screencopy", MFD_CLOEXEC);
        if (fd < 0) {
            failed = true;
            return;
        }
        if (ftruncate(fd, static_cast<off_t>(size)) != 0 ||
            (data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)) == MAP_FAILED) {
            data = nullptr;
            ::close(fd);
            failed = true;
            return;
        }
        wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size));
        buffer = wl_shm_pool_create_buffer(pool, 0, static_cast<std::int32_t>(width),
                                           static_cast<std::int32_t>(height),
                                           static_cast<std::int32_t>(stride), format);
        wl_shm_pool_destroy(pool);
        ::close(fd);
        if (withDamage) {
            zwlr_screencopy_frame_v1_copy_with_damage(frame, buffer);
        } else {
            zwlr_screencopy_frame_v1_copy(frame, buffer);
        }
    }

    // The colour of the copy's first pixel as 0xRRGGBB; false for a format not read here.
    bool firstPixel(std::uint32_t& rgb) const {
        if (data == nullptr || height == 0) return false;
        const std::uint32_t row = yInvert ? height - 1 : 0;
        std::uint32_t word = 0;
        std::memcpy(&word, static_cast<const unsigned char*>(data) + row * stride, sizeof word);
        switch (format) {
            case WL_SHM_FORMAT_ARGB8888:
            case WL_SHM_FORMAT_XRGB8888:
                rgb = word & 0xFFFFFF;
                return true;
            case WL_SHM_FORMAT_ABGR8888:
            case WL_SHM_FORMAT_XBGR8888:
                rgb = ((word & 0xFF) << 16) | (word & 0xFF00) | ((word >> 16) & 0xFF);
                return true;
            default:
                return false;
        }
    }

    wl_shm* shm = nullptr;
    wl_output* output = nullptr;
    zwlr_screencopy_frame_v1* frame = nullptr;
    wl_buffer* buffer = nullptr;
    void* data = nullptr;
    std::size_t size = 0;
    std::uint32_t format = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t stride = 0;
    bool withDamage = false;
    bool yInvert = false;
    bool ready = false;
    bool failed = false;
};

namespace {

void Buffer(void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width,
            std::uint32_t height, std::uint32_t stride) {
    auto* copy = static_cast<ScreenCopy*>(data);
    // Sent once, for shared memory, before the copy may be asked for.
    if (copy->buffer != nullptr || copy->failed) return;
    copy->format = format;
    copy->width = width;
    copy->height = height;
    copy->stride = stride;
    copy->copyInto(copy->shm);
}
void Flags(void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags) {
    static_cast<ScreenCopy*>(data)->yInvert =
        (flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0;
}
void Ready(void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {
    static_cast<ScreenCopy*>(data)->ready = true;
}
void Failed(void* data, zwlr_screencopy_frame_v1*) {
    static_cast<ScreenCopy*>(data)->failed = true;
}
void Damage(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t,
            std::uint32_t) {}
void LinuxDmabuf(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {}
void BufferDone(void*, zwlr_screencopy_frame_v1*) {}
const zwlr_screencopy_frame_v1_listener kFrameListener = {Buffer, Flags,       Ready,     Failed,
                                                          Damage, LinuxDmabuf, BufferDone};

}  // namespace

WaylandScreenPixels::WaylandScreenPixels(ReadableWatch& loop) : loop_(loop) {}

WaylandScreenPixels::~WaylandScreenPixels() {
    stopWatching();
}

namespace {

// A connection that offers screen copies into shared memory, or null.
std::unique_ptr<WaylandConnection> OpenWithCopies() {
    std::string why;
    std::unique_ptr<WaylandConnection> c = WaylandConnection::Open(why, IgnoredInterfaces());
    if (c && (c->screencopyManager() == nullptr || c->shm() == nullptr)) c.reset();
    return c;
}

}  // namespace

WaylandConnection* WaylandScreenPixels::connection() {
    if (!tried_) {
        tried_ = true;
        c_ = OpenWithCopies();
    }
    if (c_ && c_->lost()) c_.reset();
    return c_.get();
}

bool WaylandScreenPixels::available() {
    return connection() != nullptr;
}

bool WaylandScreenPixels::pixel(int left, int top, std::uint32_t& rgb) {
    WaylandConnection* c = connection();
    if (c == nullptr) return false;
    // The output whose logical area holds the point; the region is in its logical units.
    const Output* on = nullptr;
    for (const auto& o : c->outputs()) {
        if (left >= o->x && left < o->x + o->width && top >= o->y && top < o->y + o->height) {
            on = o.get();
            break;
        }
    }
    if (on == nullptr) return false;
    ScreenCopy copy;
    copy.shm = c->shm();
    copy.output = on->output;
    copy.frame = zwlr_screencopy_manager_v1_capture_output_region(
        c->screencopyManager(), 0, on->output, left - on->x, top - on->y, 1, 1);
    zwlr_screencopy_frame_v1_add_listener(copy.frame, &kFrameListener, &copy);
    c->waitFor([&] { return copy.ready || copy.failed || c->lost(); }, kCopyWaitMs);
    const bool read = copy.ready && copy.firstPixel(rgb);
    copy.release();
    c->flush();
    return read;
}

void WaylandScreenPixels::armWatches() {
    WaylandConnection* c = watcher_.get();
    if (c == nullptr) return;
    const auto told = [](const std::unique_ptr<ScreenCopy>& w) { return w->ready || w->failed; };
    // A copy whose repaint came while the others were being armed is armed again: its news has
    // been read here, and the pixels looked at after this are newer than that repaint.
    for (int round = 0; round < kArmRounds; ++round) {
        for (const auto& o : c->outputs()) {
            ScreenCopy* w = nullptr;
            for (const auto& existing : watches_) {
                if (existing->output == o->output) w = existing.get();
            }
            if (w == nullptr) {
                watches_.push_back(std::make_unique<ScreenCopy>());
                w = watches_.back().get();
                w->output = o->output;
                w->shm = c->shm();
                w->withDamage = true;
            } else if (w->frame != nullptr && !w->ready && !w->failed) {
                continue;  // still waiting for a repaint
            }
            w->release();
            w->ready = w->failed = false;
            w->frame =
                zwlr_screencopy_manager_v1_capture_output(c->screencopyManager(), 0, o->output);
            zwlr_screencopy_frame_v1_add_listener(w->frame, &kFrameListener, w);
        }
        // Armed once the compositor has every copy request: a repaint from then on is told of,
        // so that a pixel looked at after this is never newer than the news to come.
        c->waitFor(
            [&] {
                return std::all_of(watches_.begin(), watches_.end(),
                                   [&](const auto& w) { return w->buffer != nullptr || told(w); });
            },
            kCopyWaitMs);
        c->roundtrip();
        if (std::none_of(watches_.begin(), watches_.end(), told)) return;
    }
}

void WaylandScreenPixels::readable() {
    if (!watcher_) return;
    watcher_->dispatch();
    if (watcher_->lost()) {
        stopWatching();
        return;
    }
    bool repainted = false;
    for (const auto& w : watches_)
        repainted = repainted || w->ready || w->failed;
    if (!repainted) return;
    armWatches();
    const std::function<void()> changed = changed_;
    if (changed) changed();
}

bool WaylandScreenPixels::watch(std::function<void()> changed) {
    // The repaints are heard on a connection of their own, so that the copies of single pixels
    // made meanwhile read none of their news.
    if (!watcher_) {
        if (connection() == nullptr) return false;
        watcher_ = OpenWithCopies();
        // Copies at the next repaint need version 2.
        if (!watcher_ ||
            wl_proxy_get_version(reinterpret_cast<wl_proxy*>(watcher_->screencopyManager())) < 2) {
            watcher_.reset();
            return false;
        }
        fd_ = wl_display_get_fd(watcher_->display());
        loop_.watch(fd_, [this] { readable(); });
    }
    changed_ = std::move(changed);
    armWatches();
    return true;
}

void WaylandScreenPixels::stopWatching() {
    // The watching connection goes: whole-output copies cost the compositor a copy at every
    // repaint.
    changed_ = nullptr;
    watches_.clear();
    if (fd_ >= 0) loop_.unwatch(fd_);
    fd_ = -1;
    watcher_.reset();
}

}  // namespace brenvik::platform::wayland
