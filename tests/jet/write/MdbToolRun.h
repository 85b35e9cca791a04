#pragma once
// Runs build/lexara-mdb as the user runs it, for the tests of its commands
// (the target that includes this names the program in LEXARA_MDB_TOOL).

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace wfix {

struct Run {
    int status = -1;
    std::string output; // standard output and error together
};

inline Run tool(const std::string& args)
{
    Run r;
    FILE* p = popen((std::string(LEXARA_MDB_TOOL) + " " + args + " 2>&1").c_str(), "r");
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.output.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

inline bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

} // namespace wfix
