/* vlrun: starts veltra on the script that bears the launcher's own name. A copy named REPORT
 * runs "veltra -- REPORT" with its own arguments after it; veltra then loads REPORT.VLT and
 * runs it unattended. The name is one argument after "--", so that "my report" runs
 * "my report.vlt" and a launcher named "--help" runs a script too. The launcher becomes veltra
 * (execvp), so nothing of it is left running; it ends with status 0 whatever happened, after
 * its message when something went wrong. */
#include <dirent.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include "launcher/icon_slot.h"
#include "launcher/message_window.h"

/* The icon slot: the program's own icon until Make EXE writes a copy with another. The build
 * checks that it lands at VLRUN_ICON_SLOT_OFFSET of the file. */
__attribute__((section(".brenvik_icon"), aligned(4096), used))
const unsigned char vlrun_icon_slot[VLRUN_ICON_SLOT_SIZE] = {
#include "vlrun_icon.inc"
};

/* The command is at most this long, as it always was: the start of the line that ran it. */
enum { kCommandMax = 127 };

static const char kCommandLineTooLong[] = "Command line too long";
static const char kUnableToRun[] = "Unable to run script";
static char kVeltra[] = "veltra";
static char kEndOfOptions[] = "--";

/* The command text: kept up to one character past the limit, which is enough to know that it
 * is too long. */
struct command {
    char text[kCommandMax + 2];
    size_t length;
};

static void append(struct command* command, const char* text) {
    while (*text && command->length <= kCommandMax)
        command->text[command->length++] = *text++;
    command->text[command->length] = '\0';
}

/* The launcher's own path, as the kernel reports it; argv0 when /proc is not there. */
static void own_path(char* path, size_t size, const char* argv0) {
    ssize_t n = readlink("/proc/self/exe", path, size - 1);
    if (n <= 0) {
        snprintf(path, size, "%s", argv0 ? argv0 : "");
        return;
    }
    path[n] = '\0';
}

/* Whether directory holds a file named base + ".vlt", the way veltra looks for it: the name
 * in any case. */
static int holds_script(const char* directory, const char* base) {
    char wanted[NAME_MAX + 1];
    if (snprintf(wanted, sizeof wanted, "%s.vlt", base) >= (int)sizeof wanted) return 0;
    DIR* dir = opendir(directory);
    if (!dir) return 0;
    int found = 0;
    for (struct dirent* entry; !found && (entry = readdir(dir));) {
        found = strcasecmp(entry->d_name, wanted) == 0;
    }
    closedir(dir);
    return found;
}

/* A launcher started from a file manager or from elsewhere on PATH finds its script beside
 * itself: when the current directory has none and the launcher's own directory has one, it
 * changes there first. */
static void change_to_script(const char* path, const char* base) {
    const char* slash = strrchr(path, '/');
    if (!slash || holds_script(".", base)) return;
    char directory[PATH_MAX];
    size_t n = (size_t)(slash - path);
    if (n == 0) n = 1; /* the root directory */
    if (n >= sizeof directory) return;
    memcpy(directory, path, n);
    directory[n] = '\0';
    /* A directory that cannot be entered leaves the current one: veltra then reports the
     * script it cannot find. */
    if (holds_script(directory, base) && chdir(directory) != 0) return;
}

int main(int argc, char** argv) {
    char path[PATH_MAX];
    own_path(path, sizeof path, argc > 0 ? argv[0] : NULL);

    /* The base name: after the last "/", up to the first ".". */
    const char* slash = strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    char base[NAME_MAX + 1];
    size_t n = strcspn(name, ".");
    if (n > NAME_MAX) n = NAME_MAX;
    memcpy(base, name, n);
    base[n] = '\0';

    struct command command = {.length = 0};
    append(&command, "veltra ");
    append(&command, base);
    for (int i = 1; i < argc && command.length <= kCommandMax; ++i) {
        append(&command, " ");
        append(&command, argv[i]);
    }
    if (command.length > kCommandMax) {
        vlrun_show_message(kCommandLineTooLong);
        return 0;
    }

    /* The words after the name, split at blanks and control characters as the command line of
     * a program always was: quotes are kept and group nothing. The command's length counts
     * "veltra ", the name and the arguments, as it always did; "--" is not part of it. */
    char* words[kCommandMax / 2 + 4];
    int count = 0;
    words[count++] = kVeltra;
    words[count++] = kEndOfOptions;
    words[count++] = base;
    size_t arguments = strlen("veltra ") + strlen(base);
    for (char* p = command.text + arguments; *p;) {
        while (*p && (unsigned char)*p <= ' ')
            *p++ = '\0';
        if (!*p) break;
        words[count++] = p;
        while ((unsigned char)*p > ' ')
            ++p;
    }
    words[count] = NULL;

    change_to_script(path, base);
    execvp(words[0], words);
    vlrun_show_message(kUnableToRun);
    return 0;
}
