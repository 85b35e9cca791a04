// lexara-mdb create [--format 2000|2007|2010|2016] FILE: a new, empty
// dictionary database, Access 2000 (.mdb) unless another format is named.
#include "Command.h"
#include "dictionary/import/WordTableSchema.h"
#include "jet/base/Error.h"
#include "jet/create/DatabaseCreator.h"

namespace lexara_mdb {
namespace {

int create(const std::vector<std::string>& args, std::ostream& out)
{
    using jet::writer::NewFileFormat;
    NewFileFormat format = NewFileFormat::Access2000;
    std::string formatName = "2000";
    std::string file;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--format" && i + 1 < args.size()) {
            formatName = args[++i];
            const auto named = jet::writer::newFileFormatNamed(formatName);
            if (!named)
                throw jet::Error::forUser("unknown format " + formatName + ": give 2000, 2007, 2010 or 2016");
            format = *named;
        } else if (file.empty() && args[i] != "--format") {
            file = args[i];
        } else {
            throw jet::Error::forUser("usage: lexara-mdb create [--format 2000|2007|2010|2016] FILE");
        }
    }
    if (file.empty())
        throw jet::Error::forUser("usage: lexara-mdb create [--format 2000|2007|2010|2016] FILE");
    jet::writer::createDatabase(file, lexara::import::wordTable(), format);
    out << "created " << file << " (Access " << formatName << ") with table Slovicka\n";
    return 0;
}

const Registration registration({"create", "[--format 2000|2007|2010|2016] FILE",
                                 "create a database with an empty table Slovicka (ID, Universal, Czech, Note): "
                                 "Access 2000 (.mdb) by default, or Access 2007, 2010 or 2016 (.accdb)",
                                 1, 3, create, true});

} // namespace
} // namespace lexara_mdb
