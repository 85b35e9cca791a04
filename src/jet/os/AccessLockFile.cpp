#include "jet/os/AccessLockFile.h"

#include "jet/os/OsFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jet::os {
namespace {

// Whether anyone (another process, Samba on behalf of a Windows client)
// holds a byte-range lock anywhere in the file at path.
bool held(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno != ENOENT;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return true;
    }
    struct flock fl {};
    fl.l_type = F_WRLCK; // conflicts with a lock of either kind
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0; // to the end of any file
    fl.l_pid = 0;
    const int rc = ::fcntl(fd, F_OFD_GETLK, &fl);
    ::close(fd);
    return rc != 0 || fl.l_type != F_UNLCK;
}

} // namespace

AccessLock findAccessLock(const std::string& databasePath)
{
    const std::string real = resolveLink(databasePath);
    const auto slash = real.find_last_of('/');
    const auto dot = real.find_last_of('.');
    const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                 ? real.substr(0, dot)
                                 : real;
    AccessLock out;
    for (const char* extension : {".laccdb", ".ldb", ".LACCDB", ".LDB"}) {
        const std::string candidate = stem + extension;
        struct stat st {};
        if (::lstat(candidate.c_str(), &st) != 0)
            continue;
        out.path = candidate;
        if (held(candidate)) {
            out.state = AccessLock::State::Held;
            return out;
        }
        out.state = AccessLock::State::Stale;
    }
    return out;
}

} // namespace jet::os
