#include "platform/atspi/accessibility_switch.h"

#include <gio/gio.h>

namespace brenvik::platform {
namespace {

constexpr const char* kBusName = "org.a11y.Bus";
constexpr const char* kBusPath = "/org/a11y/bus";
constexpr const char* kStatus = "org.a11y.Status";

}  // namespace

SwitchOutcome TurnAccessibilityOn(int timeoutMs) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        g_clear_error(&error);
        return SwitchOutcome::kUnavailable;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, kBusName, kBusPath, "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", kStatus, "IsEnabled"), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE,
        timeoutMs, nullptr, &error);
    if (reply == nullptr) {
        g_clear_error(&error);
        g_object_unref(bus);
        return SwitchOutcome::kUnavailable;
    }
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    const bool on = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) &&
                    g_variant_get_boolean(value) != FALSE;
    g_variant_unref(value);
    g_variant_unref(reply);
    SwitchOutcome outcome = SwitchOutcome::kWasOn;
    if (!on) {
        reply = g_dbus_connection_call_sync(
            bus, kBusName, kBusPath, "org.freedesktop.DBus.Properties", "Set",
            g_variant_new("(ssv)", kStatus, "IsEnabled", g_variant_new_boolean(TRUE)), nullptr,
            G_DBUS_CALL_FLAGS_NONE, timeoutMs, nullptr, &error);
        if (reply == nullptr) {
            g_clear_error(&error);
            outcome = SwitchOutcome::kUnavailable;
        } else {
            g_variant_unref(reply);
            outcome = SwitchOutcome::kTurnedOn;
        }
    }
    g_object_unref(bus);
    return outcome;
}

bool AccessibilityBusAddress(int timeoutMs, std::string& address) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        g_clear_error(&error);
        return false;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, kBusName, kBusPath, kBusName, "GetAddress", nullptr, G_VARIANT_TYPE("(s)"),
        G_DBUS_CALL_FLAGS_NONE, timeoutMs, nullptr, &error);
    g_object_unref(bus);
    if (reply == nullptr) {
        g_clear_error(&error);
        return false;
    }
    const gchar* text = nullptr;
    g_variant_get(reply, "(&s)", &text);
    address = text != nullptr ? text : "";
    g_variant_unref(reply);
    return !address.empty();
}

}  // namespace brenvik::platform
