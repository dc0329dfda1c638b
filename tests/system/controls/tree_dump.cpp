// Prints the accessibility tree below the first top-level window named NAME, read directly with
// libatspi, one control per line in tree order: its depth, its role as AT-SPI names it and its
// name ("2|push button|Yes"). Exits 1 when no such window is registered. For the control tests,
// which compare it with LIST CONTROLS and wait on it for a window to be published.
//
//   controls_tree_dump NAME
#include <atspi/atspi.h>

#include <cstdio>
#include <cstring>

namespace {

void Dump(AtspiAccessible* node, int depth) {
    const gint n = atspi_accessible_get_child_count(node, nullptr);
    for (gint i = 0; i < n; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, nullptr);
        if (child == nullptr) continue;
        gchar* role = atspi_accessible_get_role_name(child, nullptr);
        gchar* name = atspi_accessible_get_name(child, nullptr);
        std::printf("%d|%s|%s\n", depth, role != nullptr ? role : "", name != nullptr ? name : "");
        g_free(role);
        g_free(name);
        Dump(child, depth + 1);
        g_object_unref(child);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: controls_tree_dump NAME\n", stderr);
        return 2;
    }
    if (atspi_init() > 1) return 1;
    AtspiAccessible* desktop = atspi_get_desktop(0);
    int status = 1;
    const gint apps = atspi_accessible_get_child_count(desktop, nullptr);
    for (gint a = 0; a < apps && status != 0; ++a) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, a, nullptr);
        if (app == nullptr) continue;
        const gint frames = atspi_accessible_get_child_count(app, nullptr);
        for (gint f = 0; f < frames && status != 0; ++f) {
            AtspiAccessible* frame = atspi_accessible_get_child_at_index(app, f, nullptr);
            if (frame == nullptr) continue;
            gchar* name = atspi_accessible_get_name(frame, nullptr);
            if (name != nullptr && std::strcmp(name, argv[1]) == 0) {
                Dump(frame, 1);
                status = 0;
            }
            g_free(name);
            g_object_unref(frame);
        }
        g_object_unref(app);
    }
    g_object_unref(desktop);
    return status;
}
