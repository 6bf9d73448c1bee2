// Opening a pipe on Windows does not wait; what was opened is then asked
// whether it is a file on a disk.
#include "platform/regularfile.h"

#include <windows.h>

#include <io.h>

namespace tombola {

FileHandle openRegularFile(const std::filesystem::path &file)
{
    FileHandle handle(::_wfopen(file.c_str(), L"rb"));
    if (!handle)
        return nullptr;
    const auto native = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(handle.get())));
    if (native == INVALID_HANDLE_VALUE || ::GetFileType(native) != FILE_TYPE_DISK)
        return nullptr;
    return handle;
}

} // namespace tombola
