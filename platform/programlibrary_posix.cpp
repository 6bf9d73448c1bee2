// SPDX-License-Identifier: GPL-3.0-or-later
// With the system's loader: a library of the program is looked up by its
// file name first, through the run path that a program of the build tree
// carries (an installed program carries none), then in the folder it is
// installed into (TOMBOLA_LIBRARY_DIR).
#include "platform/programlibrary.h"

#include "platform/platform.h"

#include <dlfcn.h>

namespace tombola {

void *programLibraryEntry(const std::string &library, const char *entry)
{
    const std::string file = "lib" + library + ".so";
    void *handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        handle = dlopen((TOMBOLA_LIBRARY_DIR "/" + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *error = dlerror();
        throw PlatformFailure("la libreria " + file
                              + " del programma non si carica: " + (error ? error : "motivo sconosciuto"));
    }
    void *found = dlsym(handle, entry);
    if (!found)
        throw PlatformFailure("la libreria " + file + " del programma non è di questa versione");
    return found;
}

} // namespace tombola
