#include "platform/wayland/sway_ipc.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

namespace brenvik::platform::wayland {
namespace {

// The message header: the magic text, then the payload's length and the type, both in the
// machine's byte order.
constexpr char kMagic[] = "i3-ipc";
constexpr std::size_t kMagicSize = 6;
constexpr std::size_t kHeaderSize = kMagicSize + 8;
constexpr std::uint32_t kRunCommand = 0;
constexpr std::uint32_t kGetTree = 4;
constexpr std::uint32_t kGetVersion = 7;
// How long sway has to answer one message.
constexpr int kReplyMs = 5000;

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, char* data, std::size_t size) {
    while (size > 0) {
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, kReplyMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = read(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

int Number(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<int>() : 0;
}

std::string Text(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Collects the views below node; floating tells whether they float, scratchpad whether they
// sit on the hidden scratchpad workspace.
void Collect(const nlohmann::json& node, bool floating, bool scratchpad,
             std::vector<SwayWindow>& out) {
    if (!node.is_object()) return;
    if (Text(node, "type") == "workspace" && Text(node, "name") == "__i3_scratch")
        scratchpad = true;
    const auto pid = node.find("pid");
    if (pid != node.end() && pid->is_number()) {
        SwayWindow w;
        w.conId = node.value("id", std::int64_t{0});
        w.pid = pid->get<std::uint32_t>();
        w.title = Text(node, "name");
        w.appId = Text(node, "app_id");
        if (w.appId.empty()) {
            // An X11 window under XWayland has its class instead.
            const auto props = node.find("window_properties");
            if (props != node.end()) w.appId = Text(*props, "class");
        }
        const auto rect = node.find("rect");
        const auto deco = node.find("deco_rect");
        if (rect != node.end()) {
            w.frame = {Number(*rect, "x"), Number(*rect, "y"), Number(*rect, "width"),
                       Number(*rect, "height")};
        }
        // A title bar is drawn above the container's rectangle; the frame holds it.
        if (deco != node.end() && Number(*deco, "height") > 0) {
            const int h = Number(*deco, "height");
            w.frame.top -= h;
            w.frame.height += h;
        }
        w.focused = node.value("focused", false);
        w.floating = floating;
        w.scratchpad = scratchpad;
        out.push_back(std::move(w));
    }
    for (const char* list : {"nodes", "floating_nodes"}) {
        const auto children = node.find(list);
        if (children == node.end() || !children->is_array()) continue;
        const bool f = floating || std::strcmp(list, "floating_nodes") == 0;
        for (const auto& child : *children)
            Collect(child, f, scratchpad, out);
    }
}

}  // namespace

std::unique_ptr<SwayIpc> SwayIpc::Open() {
    const char* path = std::getenv("SWAYSOCK");
    if (path == nullptr || *path == '\0') return nullptr;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof address.sun_path) return nullptr;
    std::strcpy(address.sun_path, path);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<SwayIpc>(new SwayIpc(fd));
}

SwayIpc::~SwayIpc() {
    close(fd_);
}

bool SwayIpc::exchange(std::uint32_t type, const std::string& payload, std::string& reply) {
    char header[kHeaderSize];
    std::memcpy(header, kMagic, kMagicSize);
    const auto length = static_cast<std::uint32_t>(payload.size());
    std::memcpy(header + kMagicSize, &length, 4);
    std::memcpy(header + kMagicSize + 4, &type, 4);
    if (!WriteAll(fd_, header, kHeaderSize) || !WriteAll(fd_, payload.data(), payload.size()))
        return false;
    // Events are not subscribed to, so the next message is the reply.
    if (!ReadAll(fd_, header, kHeaderSize) || std::memcmp(header, kMagic, kMagicSize) != 0)
        return false;
    std::uint32_t size = 0;
    std::memcpy(&size, header + kMagicSize, 4);
    reply.resize(size);
    return ReadAll(fd_, reply.data(), size);
}

std::vector<SwayWindow> SwayIpc::windows() {
    std::vector<SwayWindow> list;
    std::string reply;
    if (!exchange(kGetTree, "", reply)) return list;
    const nlohmann::json tree = nlohmann::json::parse(reply, nullptr, false);
    Collect(tree, false, false, list);
    return list;
}

bool SwayIpc::command(const std::string& text) {
    std::string reply;
    if (!exchange(kRunCommand, text, reply)) return false;
    const nlohmann::json result = nlohmann::json::parse(reply, nullptr, false);
    if (!result.is_array() || result.empty()) return false;
    for (const auto& r : result) {
        if (!r.is_object() || !r.value("success", false)) return false;
    }
    return true;
}

std::string SwayIpc::version() {
    std::string reply;
    if (!exchange(kGetVersion, "", reply)) return {};
    const nlohmann::json v = nlohmann::json::parse(reply, nullptr, false);
    if (!v.is_object()) return {};
    return std::to_string(Number(v, "major")) + "." + std::to_string(Number(v, "minor"));
}

}  // namespace brenvik::platform::wayland
