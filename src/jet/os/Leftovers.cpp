/*
 * Scans the target's folder for names made of the prefix, a process number and then nothing or a
 * dash and more, and deletes those whose process kill(pid, 0) reports gone.
 * removeLeftoversOfDeadCreators first drops the two fixed names that carry no process number, then
 * runs that scan with the creating prefix.
 */
#include "jet/os/Leftovers.h"

#include <cerrno>
#include <filesystem>
#include <signal.h>
#include <string>
#include <vector>

namespace jet::os {

void removeLeftoversOfDeadProcesses(const std::string& target, const std::string& prefix)
{
    namespace fs = std::filesystem;
    const fs::path path(target);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    std::vector<fs::path> dead;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::size_t dash = name.find('-', prefix.size());
        const std::string pid = name.substr(prefix.size(), dash == std::string::npos ? std::string::npos : dash - prefix.size());
        // A run of at most nine digits fits a long and a pid_t without overflow: "123" passes,
        // while "12a" or an empty run is skipped.
        if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // Only ESRCH means the process is gone; EPERM, a process running under another user, keeps
        // its file.
        if (::kill(pid_t(std::stol(pid)), 0) != 0 && errno == ESRCH)
            dead.push_back(it->path());
    }
    // Removal waits until the scan is over, so the folder is not changed while it is being
    // iterated; errors are ignored.
    for (const auto& p : dead)
        fs::remove(p, ec);
}

void removeLeftoversOfDeadCreators(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove(path + kCreatingMark, ec);
    fs::remove(path + kCreatingMark + "-journal", ec);
    removeLeftoversOfDeadProcesses(path, fs::path(path).filename().string() + kCreatingMark + "-");
}

} // namespace jet::os
