/*
 * Spawns a program with posix_spawn and waits for it. When output is kept, the child's standard
 * output goes through a pipe that is read to its end before the wait; otherwise it goes to
 * /dev/null, like standard error. Wall time runs from just before the spawn to the return of
 * wait4. Peak memory is wait4's ru_maxrss in kilobytes, divided down to megabytes.
 */
#include "Child.h"

#include "Stats.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

ChildRun runChild(const std::vector<std::string>& argv, bool keepOutput)
{
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // posix_spawn needs the argument array to end with a null pointer.
    args.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    // O_CLOEXEC keeps both pipe ends out of the child; dup2 onto descriptor 1 gives the child a
    // copy without the flag, so only that copy survives exec.
    if (keepOutput && pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (keepOutput)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    ChildRun run;
    pid_t pid = 0;
    run.startedMs = nowMs();
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed, or the read loop below would never see end-of-file
    // after the child exits.
    if (keepOutput)
        close(pipeFds[1]);
    if (rc != 0) {
        if (keepOutput)
            close(pipeFds[0]);
        throw std::runtime_error("cannot run " + argv[0]);
    }
    if (keepOutput) {
        char buf[4096];
        ssize_t n;
        // The pipe is read to its end before wait4, so a child with a lot of output cannot block
        // on a full pipe.
        while ((n = read(pipeFds[0], buf, sizeof buf)) > 0)
            run.output.append(buf, static_cast<std::size_t>(n));
        close(pipeFds[0]);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wallMs = nowMs() - run.startedMs;
    run.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace bench
