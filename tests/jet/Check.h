#pragma once
// A very small test helper: CHECK records a failure and goes on, each test
// is a function registered with TEST, and main() runs them all.

#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "jet/base/Error.h"

namespace check {

struct Case {
    const char* name;
    std::function<void()> body;
};

inline std::vector<Case>& cases()
{
    static std::vector<Case> all;
    return all;
}

inline int& failures()
{
    static int n = 0;
    return n;
}

struct Register {
    Register(const char* name, std::function<void()> body) { cases().push_back({name, std::move(body)}); }
};

inline void fail(const char* file, int line, const std::string& what)
{
    ++failures();
    std::cerr << file << ':' << line << ": FAILED: " << what << '\n';
}

inline int runAll()
{
    for (const auto& c : cases()) {
        const int before = failures();
        try {
            c.body();
        } catch (const std::exception& e) {
            fail(c.name, 0, std::string("unexpected exception: ") + e.what());
        }
        std::cerr << (failures() == before ? "ok   " : "FAIL ") << c.name << '\n';
    }
    std::cerr << cases().size() << " tests, " << failures() << " failures\n";
    return failures() == 0 ? 0 : 1;
}

} // namespace check

#define CHECK_CAT2(a, b) a##b
#define CHECK_CAT(a, b) CHECK_CAT2(a, b)
#define TEST(name)                                                                                                 \
    static void name();                                                                                            \
    static const check::Register CHECK_CAT(reg_, name)(#name, name);                                               \
    static void name()

#define CHECK(cond)                                                                                                \
    do {                                                                                                           \
        if (!(cond))                                                                                               \
            check::fail(__FILE__, __LINE__, #cond);                                                                \
    } while (0)

#define CHECK_EQ(a, b)                                                                                             \
    do {                                                                                                           \
        const auto& check_a = (a);                                                                                 \
        const auto& check_b = (b);                                                                                 \
        if (!(check_a == check_b)) {                                                                               \
            std::ostringstream check_s;                                                                            \
            check_s << #a " == " #b " (" << check_a << " vs " << check_b << ")";                                   \
            check::fail(__FILE__, __LINE__, check_s.str());                                                        \
        }                                                                                                          \
    } while (0)

// Runs the statement and expects a jet::Error whose message holds `part`.
#define CHECK_JET_ERROR(statement, part)                                                                           \
    do {                                                                                                           \
        try {                                                                                                      \
            statement;                                                                                             \
            check::fail(__FILE__, __LINE__, "no jet::Error from " #statement);                                     \
        } catch (const jet::Error& check_e) {                                                                      \
            if (std::string(check_e.what()).find(part) == std::string::npos)                                       \
                check::fail(__FILE__, __LINE__, std::string("error without \"") + (part) + "\": " + check_e.what()); \
        }                                                                                                          \
    } while (0)

#define CHECK_MAIN()                                                                                               \
    int main() { return check::runAll(); }
