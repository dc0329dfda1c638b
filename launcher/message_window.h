/* The launcher's one message: on standard error, and in a small window of its own when there
 * is a display. */
#ifndef BRENVIK_LAUNCHER_MESSAGE_WINDOW_H
#define BRENVIK_LAUNCHER_MESSAGE_WINDOW_H

/* Writes "Brenvik: TEXT" to standard error; then, when a display opens, shows a window with
 * the caption "Brenvik", the exclamation icon, the text and an OK button, and returns once it is closed (OK, Return,
 * Escape, Space or the window manager's close). */
void vlrun_show_message(const char* text);

#endif
