// lexara-mdb: a command line over the Access engine.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <iostream>

#include "Command.h"
#include "Numbers.h"
#include "WriteArgs.h"
#include "jet/os/LockWait.h"
#include "jet/storage/ReadPass.h"

namespace lexara_mdb {

std::vector<Command>& commands()
{
    static std::vector<Command> all;
    return all;
}

} // namespace lexara_mdb

namespace {

void printUsage(std::ostream& out)
{
    auto all = lexara_mdb::commands();
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    out << "usage: lexara-mdb [--wait SECONDS] COMMAND ARGUMENTS\n\n"
           "  --wait SECONDS  how long to wait for a file that another program has locked\n"
           "                  (default 10; 0 tries once), then fail naming it\n\ncommands:\n";
    for (const auto& c : all)
        out << "  " << c.name << ' ' << c.usage << "\n      " << c.summary << '\n';
}

// The longest --wait taken: a day.
constexpr std::int64_t kMaxWaitSeconds = 86400;
constexpr std::chrono::seconds kDefaultWait{10};

} // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    // Another program's lock is waited for a bounded time, then the command
    // fails naming the file.
    jet::setLockWait(kDefaultWait);
    int first = 1;
    while (first < argc && std::string(argv[first]).rfind("--wait", 0) == 0) {
        std::string option = argv[first], value;
        if (option == "--wait" && first + 1 < argc) {
            value = argv[first + 1];
            first += 2;
        } else if (option.rfind("--wait=", 0) == 0) {
            value = option.substr(7);
            first += 1;
        } else {
            std::cerr << "lexara-mdb: " << (option == "--wait" ? "--wait needs a number of seconds" : "unknown option " + option) << '\n';
            return 2;
        }
        try {
            jet::setLockWait(lexara_mdb::parseSeconds(value, "--wait", kMaxWaitSeconds));
        } catch (const std::exception& e) {
            std::cerr << "lexara-mdb: " << e.what() << '\n';
            return 2;
        }
    }
    argc -= first - 1;
    argv += first - 1;
    if (argc < 2) {
        printUsage(std::cerr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "-h" || name == "--help" || name == "help") {
        printUsage(std::cout);
        return 0;
    }
    const auto& all = lexara_mdb::commands();
    const auto it = std::find_if(all.begin(), all.end(), [&](const auto& c) { return c.name == name; });
    if (it == all.end()) {
        std::cerr << "lexara-mdb: unknown command \"" << name << "\"\n";
        printUsage(std::cerr);
        return 2;
    }
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (args.size() < it->minArgs || args.size() > it->maxArgs) {
        std::cerr << "usage: lexara-mdb " << it->name << ' ' << it->usage << '\n';
        return 2;
    }
    try {
        // A read runs under one shared lock from start to end, so it never
        // sees a change half made; taking it rolls back what a writer that
        // died left. Writers take their lock per transaction.
        std::optional<jet::writer::ReadPass> pass;
        if (!it->writes && !args.empty() && std::filesystem::is_regular_file(args[0])) {
            pass.emplace(args[0]);
            lexara_mdb::tellRecovery(args[0], pass->recovery(), pass->note());
        }
        const int status = it->run(args, std::cout);
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "lexara-mdb: cannot write the output\n";
            return 1;
        }
        return status;
    } catch (const std::exception& e) {
        std::cerr << "lexara-mdb: " << e.what() << '\n';
        return 1;
    }
}
