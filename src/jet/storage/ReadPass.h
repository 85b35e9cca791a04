#pragma once
// A read pass that never sees a change half applied. While a ReadPass lives,
// it holds the database's lock shared, so no writer commits in the meantime;
// a writer in the middle of its commit makes the pass wait until it is done.
// A change left unfinished by a writer that died is rolled back first (which
// needs write access; without it the pass fails with a clear error). A
// journal that belongs to another file is left alone (note() says why).
//
// jet::Database takes the same lock by itself for each read; a pass keeps
// several reads consistent with one another.

#include "jet/storage/Journal.h"

#include <memory>
#include <string>

namespace jet::os {
class File;
}

namespace jet::writer {

class ReadPass {
public:
    explicit ReadPass(const std::string& path); // throws an Error for the user
    ~ReadPass();
    ReadPass(const ReadPass&) = delete;
    ReadPass& operator=(const ReadPass&) = delete;

    journal::Recovery recovery() const { return recovery_; }
    const std::string& note() const { return note_; }

private:
    std::unique_ptr<os::File> file_;
    journal::Recovery recovery_ = journal::Recovery::Nothing;
    std::string note_;
};

} // namespace jet::writer
