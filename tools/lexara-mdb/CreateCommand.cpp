// lexara-mdb create FILE: a new, empty dictionary database.
#include "Command.h"
#include "dictionary/import/WordTableSchema.h"
#include "jet/create/DatabaseCreator.h"

namespace lexara_mdb {
namespace {

int create(const std::vector<std::string>& args, std::ostream& out)
{
    jet::writer::createDatabase(args[0], lexara::import::wordTable());
    out << "created " << args[0] << " with table Slovicka\n";
    return 0;
}

const Registration registration({"create", "FILE",
                                 "create an Access 2000 database with an empty table Slovicka (ID, Universal, Czech, Note)",
                                 1, 1, create, true});

} // namespace
} // namespace lexara_mdb
