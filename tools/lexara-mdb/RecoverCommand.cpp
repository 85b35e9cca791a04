// lexara-mdb recover FILE [JOURNAL]: roll back the journal of a crashed file
// that was copied or moved together with it. Opening the copy never does
// that by itself, since the journal names the file it was made for; here the
// journal is rolled back, under FILE's exclusive lock, only when it is
// complete and its change could have left FILE as it is now. A journal at
// another database's journal name is that database's, and refused.
#include "Command.h"

#include "jet/storage/Journal.h"
#include "jet/os/LockWait.h"
#include "jet/os/OsFile.h"
#include "jet/base/Error.h"

#include <cstring>

namespace lexara_mdb {
namespace {

int recover(const std::vector<std::string>& args, std::ostream& out)
{
    int error = 0;
    auto file = jet::os::File::open(args[0], jet::os::File::Mode::ReadWrite, error);
    if (!file)
        throw jet::Error::forUser("cannot open " + args[0] + " for writing: " + std::strerror(error));
    const std::string journal = args.size() > 1 ? args[1] : jet::writer::journal::pathFor(*file);
    jet::lockWithin(*file, jet::os::LockKind::Exclusive);
    jet::os::Unlocker unlock(*file);
    out << jet::writer::journal::recoverCopy(*file, journal) << '\n';
    return 0;
}

const Registration registration({"recover", "FILE [JOURNAL]",
                                  "roll back the journal (by default FILE-journal) of a crashed file that was copied "
                                  "or moved with it, when its change could have left FILE as it is",
                                  1, 2, recover, true});

} // namespace
} // namespace lexara_mdb
