/*
 * Points libdbus at a dead address only when DBUS_SESSION_BUS_ADDRESS is unset or empty and
 * XDG_RUNTIME_DIR holds no socket named bus.
 */
#include "platform/session_bus.h"

#include <cstdlib>
#include <string>

#include <sys/stat.h>

namespace desktop {

void KeepDbusFromStartingABus()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return;
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    struct stat bus { };
    if (runtimeDir && *runtimeDir && stat((std::string(runtimeDir) + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode))
        return; // libdbus finds this one itself
    // Overwrites, since the variable may exist but be empty.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}
