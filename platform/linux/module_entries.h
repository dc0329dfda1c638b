// The modules that programs load when a script first needs them, each exporting one function
// that makes its service for the caller to own: DDE (Qt and D-Bus), sound (libcanberra), the
// collation of sorted lists (ICU), script dialogs (Qt Widgets), the accessibility tree (libatspi)
// and the key store (SQLite), which would otherwise cost every start of vlt several milliseconds.
// (vlt's desktop drivers are a module of the same kind: console/desktop_module.h.)
#pragma once

#define BRENVIK_DDE_MODULE_ENTRY brenvik_new_dde_client
#define BRENVIK_DDE_MODULE_ENTRY_NAME "brenvik_new_dde_client"
#define BRENVIK_SOUND_MODULE_ENTRY brenvik_new_sound
#define BRENVIK_SOUND_MODULE_ENTRY_NAME "brenvik_new_sound"
#define BRENVIK_COLLATION_MODULE_ENTRY brenvik_new_collation
#define BRENVIK_COLLATION_MODULE_ENTRY_NAME "brenvik_new_collation"
// Script dialogs (Qt Widgets): the toolkit, null without a display, the pump that serves its
// window system, and the mouse pointer over its windows (1: the hourglass, 0: the arrow).
#define BRENVIK_DIALOG_MODULE_ENTRY brenvik_new_dialog_toolkit
#define BRENVIK_DIALOG_MODULE_ENTRY_NAME "brenvik_new_dialog_toolkit"
#define BRENVIK_DIALOG_PUMP_ENTRY brenvik_dialog_pump
#define BRENVIK_DIALOG_PUMP_ENTRY_NAME "brenvik_dialog_pump"
#define BRENVIK_DIALOG_CURSOR_ENTRY brenvik_dialog_cursor
#define BRENVIK_DIALOG_CURSOR_ENTRY_NAME "brenvik_dialog_cursor"
// Controls inside other programs' windows through the accessibility tree (libatspi, D-Bus).
#define BRENVIK_ACCESSIBILITY_MODULE_ENTRY brenvik_new_accessibility
#define BRENVIK_ACCESSIBILITY_MODULE_ENTRY_NAME "brenvik_new_accessibility"
// The key store (SQLite): KeyStore* (const char* directory), the store in that directory.
#define BRENVIK_KEY_STORE_MODULE_ENTRY brenvik_new_key_store
#define BRENVIK_KEY_STORE_MODULE_ENTRY_NAME "brenvik_new_key_store"
// The desktop's windows on KDE Plasma through KWin's scripting (Qt D-Bus): the window system, and
// the driver's name for vlt --version (empty when KWin's scripting is not on the bus).
#define BRENVIK_KWIN_MODULE_ENTRY brenvik_new_kwin_window_system
#define BRENVIK_KWIN_MODULE_ENTRY_NAME "brenvik_new_kwin_window_system"
#define BRENVIK_KWIN_PROBE_ENTRY brenvik_probe_kwin
#define BRENVIK_KWIN_PROBE_ENTRY_NAME "brenvik_probe_kwin"
// The window system on GNOME: Brenvik's GNOME Shell extension and the desktop portal (Qt D-Bus),
// made from a platform::GnomeDriverSetup.
#define BRENVIK_GNOME_MODULE_ENTRY brenvik_new_gnome_window_system
#define BRENVIK_GNOME_MODULE_ENTRY_NAME "brenvik_new_gnome_window_system"
