// Each control needs up to three answers: its name (the Name property), its children
// (GetChildren) and its role (GetRole), the role only when the name asks for it. The questions go
// out as soon as a control is known, up to kInFlight at a time, and the answers are taken in the
// order the questions went; the tree order is put together at the end from each control's list of
// children.
#include "platform/atspi/tree_reader.h"

#include <dbus/dbus.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "platform/atspi/atspi_roles.h"

namespace brenvik::platform {
namespace {

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kNullPath = "/org/a11y/atspi/null";

// Questions on the bus at once: enough to keep a program busy, far below the bus's limit on the
// replies one connection may await (50000 on the accessibility bus).
constexpr std::size_t kInFlight = 256;

// Beyond this many controls the tree is not read further (about a hundred times the largest
// dialogs), so that a program that reports children without end cannot fill the memory.
constexpr std::size_t kMaxControls = 200000;

struct Node {
    std::string bus;
    std::string path;
    int parent = -1;
    int index = 0;  // among the parent's children
    int depth = 0;
    ControlRole role = ControlRole::kOther;
    std::string name;
    std::vector<int> children;
};

enum class Ask { kChildren, kRole, kName };

struct Question {
    int node;
    Ask ask;
    DBusPendingCall* call;
};

struct MessageUnref {
    void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

class Reader {
  public:
    Reader(DBusConnection* bus, const Deadline& deadline,
           const std::function<bool(std::string_view)>& rolesOf)
        : bus_(bus), deadline_(deadline), rolesOf_(rolesOf) {}
    ~Reader() {
        for (Question& q : flying_) {
            dbus_pending_call_cancel(q.call);
            dbus_pending_call_unref(q.call);
        }
    }

    bool read(const std::string& busName, const std::string& path) {
        nodes_.push_back({busName, path, -1, 0, 0, ControlRole::kOther, "", {}});
        waiting_.push_back({0, Ask::kChildren, nullptr});
        while (!waiting_.empty() || !flying_.empty()) {
            while (!waiting_.empty() && flying_.size() < kInFlight) {
                Question q = waiting_.front();
                waiting_.pop_front();
                if (!send(q)) return false;
                flying_.push_back(q);
            }
            Question q = flying_.front();
            flying_.pop_front();
            dbus_pending_call_block(q.call);
            Message reply(dbus_pending_call_steal_reply(q.call));
            dbus_pending_call_unref(q.call);
            if (!reply || dbus_message_get_type(reply.get()) != DBUS_MESSAGE_TYPE_METHOD_RETURN ||
                !take(q, reply.get())) {
                return false;
            }
        }
        return true;
    }

    // The controls in tree order, with the indices that lead to each.
    void result(std::vector<ControlNode>& nodes, std::vector<std::vector<int>>& paths) const {
        nodes.clear();
        paths.clear();
        std::vector<int> stack(nodes_[0].children.rbegin(), nodes_[0].children.rend());
        std::vector<int> trail;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const Node& n = nodes_[static_cast<std::size_t>(i)];
            nodes.push_back({n.role, n.name, n.depth});
            std::vector<int> path;
            for (int at = i; at > 0; at = nodes_[static_cast<std::size_t>(at)].parent) {
                path.insert(path.begin(), nodes_[static_cast<std::size_t>(at)].index);
            }
            paths.push_back(std::move(path));
            stack.insert(stack.end(), n.children.rbegin(), n.children.rend());
        }
    }

  private:
    bool send(Question& q) {
        const int ms = deadline_.left();
        if (ms == 0) return false;
        const Node& n = nodes_[static_cast<std::size_t>(q.node)];
        DBusMessage* m = nullptr;
        switch (q.ask) {
            case Ask::kChildren:
                m = dbus_message_new_method_call(n.bus.c_str(), n.path.c_str(), kAccessible,
                                                 "GetChildren");
                break;
            case Ask::kRole:
                m = dbus_message_new_method_call(n.bus.c_str(), n.path.c_str(), kAccessible,
                                                 "GetRole");
                break;
            case Ask::kName: {
                m = dbus_message_new_method_call(n.bus.c_str(), n.path.c_str(),
                                                 DBUS_INTERFACE_PROPERTIES, "Get");
                const char* interface = kAccessible;
                const char* property = "Name";
                if (m != nullptr &&
                    !dbus_message_append_args(m, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING,
                                              &property, DBUS_TYPE_INVALID)) {
                    dbus_message_unref(m);
                    m = nullptr;
                }
                break;
            }
        }
        if (m == nullptr) return false;
        const Message message(m);
        return dbus_connection_send_with_reply(bus_, m, &q.call, ms) != FALSE && q.call != nullptr;
    }

    bool take(const Question& q, DBusMessage* reply) {
        DBusMessageIter it;
        if (!dbus_message_iter_init(reply, &it)) return false;
        Node& n = nodes_[static_cast<std::size_t>(q.node)];
        switch (q.ask) {
            case Ask::kRole: {
                if (dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_UINT32) return false;
                dbus_uint32_t role = 0;
                dbus_message_iter_get_basic(&it, &role);
                n.role = RoleOf(static_cast<AtspiRole>(role));
                return true;
            }
            case Ask::kName: {
                if (dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_VARIANT) return false;
                DBusMessageIter v;
                dbus_message_iter_recurse(&it, &v);
                if (dbus_message_iter_get_arg_type(&v) != DBUS_TYPE_STRING) return false;
                const char* name = nullptr;
                dbus_message_iter_get_basic(&v, &name);
                n.name = name != nullptr ? name : "";
                if (!rolesOf_ || rolesOf_(n.name))
                    waiting_.push_back({q.node, Ask::kRole, nullptr});
                return true;
            }
            case Ask::kChildren:
                return takeChildren(q.node, it);
        }
        return false;
    }

    // a(so): each child's bus name and object path.
    bool takeChildren(int parent, DBusMessageIter& it) {
        if (dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_ARRAY) return false;
        DBusMessageIter array;
        dbus_message_iter_recurse(&it, &array);
        int index = 0;
        while (dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_STRUCT) {
            DBusMessageIter s;
            dbus_message_iter_recurse(&array, &s);
            const char* bus = nullptr;
            const char* path = nullptr;
            if (dbus_message_iter_get_arg_type(&s) != DBUS_TYPE_STRING) return false;
            dbus_message_iter_get_basic(&s, &bus);
            dbus_message_iter_next(&s);
            if (dbus_message_iter_get_arg_type(&s) != DBUS_TYPE_OBJECT_PATH) return false;
            dbus_message_iter_get_basic(&s, &path);
            dbus_message_iter_next(&array);
            const int at = index++;
            if (path == nullptr || std::strcmp(path, kNullPath) == 0) continue;
            if (nodes_.size() >= kMaxControls) return true;
            const int child = static_cast<int>(nodes_.size());
            const Node& p = nodes_[static_cast<std::size_t>(parent)];
            // A child that names no bus of its own lives with its parent.
            std::string busName = bus != nullptr && bus[0] != '\0' ? bus : p.bus;
            nodes_.push_back(
                {std::move(busName), path, parent, at, p.depth + 1, ControlRole::kOther, "", {}});
            nodes_[static_cast<std::size_t>(parent)].children.push_back(child);
            waiting_.push_back({child, Ask::kName, nullptr});
            waiting_.push_back({child, Ask::kChildren, nullptr});
        }
        return true;
    }

    DBusConnection* bus_;
    const Deadline& deadline_;
    const std::function<bool(std::string_view)>& rolesOf_;
    std::vector<Node> nodes_;
    std::deque<Question> waiting_;
    std::deque<Question> flying_;
};

}  // namespace

DBusConnection* OpenReaderBus(const std::string& address) {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error);
    if (bus == nullptr) {
        dbus_error_free(&error);
        return nullptr;
    }
    if (!dbus_bus_register(bus, &error)) {
        dbus_error_free(&error);
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
        return nullptr;
    }
    // The program goes on when the bus goes away; the reads then fail.
    dbus_connection_set_exit_on_disconnect(bus, FALSE);
    return bus;
}

bool ReadTree(DBusConnection* bus, AtspiAccessible* frame, const Deadline& deadline,
              const std::function<bool(std::string_view)>& rolesOf, std::vector<ControlNode>& nodes,
              std::vector<std::vector<int>>& paths) {
    AtspiObject* object = ATSPI_OBJECT(frame);
    if (object->app == nullptr || object->app->bus == nullptr || object->path == nullptr) {
        return false;
    }
    if (bus != nullptr) {
        // Answers that came too late for an earlier read are dropped, so that no answer waits
        // behind them.
        dbus_connection_read_write(bus, 0);
        while (dbus_connection_dispatch(bus) == DBUS_DISPATCH_DATA_REMAINS) {
        }
    }
    Reader reader(bus != nullptr ? bus : object->app->bus, deadline, rolesOf);
    if (!reader.read(object->app->bus_name, object->path)) return false;
    reader.result(nodes, paths);
    return true;
}

}  // namespace brenvik::platform
