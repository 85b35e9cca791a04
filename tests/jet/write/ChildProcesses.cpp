/*
 * Forked children for write tests: one is stopped by fault injection partway through a batch
 * commit, and another holds something set up in it until the test kills it.
 */
#include "ChildProcesses.h"

#include "Check.h"
#include "jet/os/FaultInjection.h"
#include "jet/write/WritableDatabase.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace wfix {

void killWriterMidCommit(const std::string& path, int rows, int stopAfter)
{
    const pid_t pid = fork();
    if (pid == 0) {
        auto db = jet::writer::WritableDatabase::open(path);
        auto batch = db->beginBatch();
        for (int i = 0; i < rows; ++i)
            batch.insert("Slovicka", {{"Universal", "dead " + std::to_string(i)}, {"Czech", std::string(100, 'm')}});
        // Armed only after the rows are queued, so the stop falls inside commit; the parent
        // expects exit status 86, not the 0 below.
        jet::os::fault::arm({.stopAfter = std::uint64_t(stopAfter)});
        batch.commit();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 86);
}

pid_t holdingChild(const std::function<bool()>& setUp)
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        if (!setUp() || write(ready[1], "x", 1) != 1)
            _exit(2);
        alarm(120); // never this long: the test kills it
        for (;;)
            pause();
    }
    close(ready[1]);
    char c = 0;
    // Blocks until the child reports that setUp succeeded; end of file after its _exit(2) means
    // failure, and that child is reaped before -1 is returned.
    const bool ok = read(ready[0], &c, 1) == 1;
    close(ready[0]);
    if (!ok) {
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

void killChild(pid_t pid)
{
    if (pid <= 0)
        return;
    // SIGKILL cannot be handled by the child; waitpid reaps it so that no zombie is left behind.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace wfix
