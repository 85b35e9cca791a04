// A very small test harness: each test is a function registered by name;
// CHECK records a failure with its line and goes on.
#pragma once

#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace check {

struct TestCase {
    std::string name;
    std::function<void()> body;
};

inline std::vector<TestCase>& registry() {
    static std::vector<TestCase> tests;
    return tests;
}

inline int& failures() {
    static int count = 0;
    return count;
}

struct Register {
    Register(const char* name, std::function<void()> body) { registry().push_back({name, std::move(body)}); }
};

inline void fail(const char* file, int line, const std::string& what) {
    ++failures();
    std::cerr << file << ":" << line << ": FAILED: " << what << "\n";
}

template <typename A, typename B>
void equal(const A& a, const B& b, const char* as, const char* bs, const char* file, int line) {
    if (!(a == b)) {
        std::ostringstream out;
        out << as << " == " << bs << "\n    got:      [" << a << "]\n    expected: [" << b << "]";
        fail(file, line, out.str());
    }
}

inline int runAll(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    int ran = 0;
    for (const auto& t : registry()) {
        if (!only.empty() && t.name.find(only) == std::string::npos)
            continue;
        const int before = failures();
        try {
            t.body();
        } catch (const std::exception& e) {
            fail(t.name.c_str(), 0, std::string("unexpected exception: ") + e.what());
        }
        std::cout << (failures() == before ? "PASS " : "FAIL ") << t.name << "\n";
        ++ran;
    }
    std::cout << ran << " tests, " << failures() << " failures\n";
    return failures() == 0 && ran > 0 ? 0 : 1;
}

}  // namespace check

#define TEST(name)                                                 \
    static void name();                                            \
    static const check::Register name##_registered(#name, &name); \
    static void name()

#define CHECK(cond) \
    do { if (!(cond)) check::fail(__FILE__, __LINE__, #cond); } while (0)
#define CHECK_EQ(a, b) check::equal((a), (b), #a, #b, __FILE__, __LINE__)

// Runs stmt and checks that it throws an exception whose message holds text.
#define CHECK_THROWS_WITH(stmt, text)                                                        \
    do {                                                                                     \
        bool thrown_ = false;                                                                \
        try { stmt; } catch (const std::exception& e_) {                                     \
            thrown_ = true;                                                                  \
            if (std::string(e_.what()).find(text) == std::string::npos)                      \
                check::fail(__FILE__, __LINE__, std::string("message lacks \"") + (text) +   \
                                                    "\": " + e_.what());                     \
        }                                                                                    \
        if (!thrown_) check::fail(__FILE__, __LINE__, #stmt " did not throw");               \
    } while (0)
