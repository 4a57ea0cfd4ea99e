// Linked into the sanitized display tests. Mesa unloads its DRI driver when the X connection
// closes, before LeakSanitizer runs at exit; what the driver keeps in its globals then shows up as
// leaks from "<unknown module>", which no suppression can name. Keeping the driver mapped leaves
// that memory reachable, and any real leak of the driver is reported under its own name.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <string.h>

static int is_dri_driver(void *handle)
{
    struct link_map *map = NULL;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
        return 0;
    const size_t length = strlen(map->l_name);
    return strstr(map->l_name, "/dri/") && length > 7 && strcmp(map->l_name + length - 7, "_dri.so") == 0;
}

int dlclose(void *handle)
{
    static int (*next)(void *);
    if (!next)
        next = (int (*)(void *))dlsym(RTLD_NEXT, "dlclose");
    if (handle && is_dri_driver(handle))
        return 0;
    return next(handle);
}
