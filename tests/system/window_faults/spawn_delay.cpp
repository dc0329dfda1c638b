// Preloaded into vlt by the window fault tests: posix_spawn returns only a while after the
// program has started (SPAWN_DELAY_MS, 1000 by default), as when the parent is descheduled on a
// loaded machine, so that the program maps its window before the parent goes on.
#include <dlfcn.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>

extern "C" int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                           const posix_spawnattr_t* attr, char* const argv[], char* const envp[]) {
    using Spawn = int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*,
                          const posix_spawnattr_t*, char* const[], char* const[]);
    static const Spawn real = reinterpret_cast<Spawn>(dlsym(RTLD_NEXT, "posix_spawn"));
    const int result = real(pid, path, actions, attr, argv, envp);
    const char* ms = std::getenv("SPAWN_DELAY_MS");
    usleep(static_cast<useconds_t>(ms != nullptr ? std::atoi(ms) : 1000) * 1000);
    return result;
}
