#include "DatabaseImport.h"

#include "jet/Jet.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace lexara::import {
namespace {

namespace fs = std::filesystem;

class VectorSink : public RowSink {
public:
    void add(const Row& row) override { rows.push_back(row); }
    std::vector<Row> rows;
};

// What a temporary file of an import of target is called, up to the
// process number of the import that made it.
std::string temporaryPrefix(const fs::path& target) {
    return target.filename().string() + ".import-";
}

// A name beside the target that no other file has. It carries this
// process's number, so that a later run can tell a leftover from a file in use.
fs::path temporaryBeside(const fs::path& target) {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = target;
        candidate += ".import-" + std::to_string(::getpid()) + "-" + std::to_string(rd() % 1000000) + ".tmp";
        if (!fs::exists(candidate))
            return candidate;
    }
    throw ImportError(target.string(), "", "cannot find a free temporary name beside the database");
}

// Removes what killed imports of target left beside it: their temporary
// files, with the journal and the half-made file the engine may have left
// beside those. A file whose import is still running is kept.
void removeLeftoversOfDeadImports(const fs::path& target) {
    jet::os::removeLeftoversOfDeadProcesses(target.string(), temporaryPrefix(target));
}

// Removes the temporary file (and a journal the writer may have left beside
// it) unless disarmed.
class TemporaryFile {
public:
    explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (armed_) {
            std::error_code ec;
            fs::remove(path_, ec);
            for (const char* journal : {"-journal", ".journal"}) {
                fs::path j = path_;
                j += journal;
                fs::remove(j, ec);
            }
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const fs::path& path() const { return path_; }
    void disarm() { armed_ = false; }

private:
    fs::path path_;
    bool armed_ = true;
};

// The rows the append's own transaction counted: as many more as it wrote.
void checkCount(const TableWriter::Count& count, std::size_t rows, const std::string& shownName, bool committed) {
    const std::size_t written = rows - std::min(rows, count.alreadyPresent);
    if (count.after == count.before + written)
        return;
    ImportError e(shownName, "", "the written file holds " + std::to_string(count.after) + " rows where " +
                                     std::to_string(count.before + written) + " were expected" +
                                     (committed ? "; the import was committed, check the file before importing again" : ""));
    e.committed = committed;
    throw e;
}

// Runs the writing steps; an engine error becomes an ImportError naming the
// database.
template <typename Steps>
void writing(const std::string& database, Steps&& steps) {
    try {
        steps();
    } catch (const ImportError&) {
        throw;
    } catch (const std::exception& e) {
        throw ImportError(database, "", std::string("writing failed: ") + e.what());
    }
}

}  // namespace

// The rows are in the file, but flushing its folder afterwards failed.
[[noreturn]] void committedButUnflushed(const std::string& database, const std::string& what, const std::string& why) {
    ImportError e(database, "", what + ", but a flush after that failed: " + why +
                                    ". The import is in the file");
    e.committed = true;
    throw e;
}

ImportReport importIntoDatabase(const DatabaseImportOptions& options, TableWriter& writer) {
    // Through a symbolic link the file it leads to is written, and a file
    // made anew takes that file's place, so the link keeps leading to it.
    const fs::path target(jet::os::resolveLink(options.database));
    if (fs::exists(target) && !fs::is_regular_file(target))
        throw ImportError(options.database, "", "is not a regular file");
    if (!fs::exists(target) && !options.rebuild && !options.createIfMissing)
        throw ImportError(options.database, "", "does not exist; give --new to make a new dictionary there");

    // Read the whole source first: a malformed input stops here, before any
    // file is touched.
    VectorSink sink;
    ImportReport report = runImport(options.input, options.format, sink);
    removeLeftoversOfDeadImports(target);

    if (fs::exists(target) && !options.rebuild) {
        TableWriter::Count count;
        writing(options.database, [&] {
            count = writer.appendRows(options.database, sink.rows);
            checkCount(count, sink.rows.size(), options.database, true);
        });
        report.alreadyPresent = count.alreadyPresent;
        report.rowsWritten = count.after - count.before;
        if (!count.unflushed.empty())
            committedButUnflushed(options.database,
                                  std::to_string(report.rowsWritten) + " rows were added and committed", count.unflushed);
        return report;
    }

    TemporaryFile temporary(temporaryBeside(target));
    writing(options.database, [&] {
        const std::string path = temporary.path().string();
        writer.createDictionary(path);
        checkCount(writer.appendRows(path, sink.rows), sink.rows.size(), options.database, false);
        // The new file is private until it is linked into place: read it back whole.
        const std::size_t found = writer.countRows(path);
        if (found != sink.rows.size())
            throw ImportError(options.database, "", "the written file holds " + std::to_string(found) +
                                                        " rows where " + std::to_string(sink.rows.size()) +
                                                        " were expected");
    });

    report.created = true;
    if (options.rebuild) {
        try {
            jet::writer::replaceDatabase(temporary.path().string(), target.string());
        } catch (const jet::Error& e) {
            if (e.isCommitted()) {
                temporary.disarm();
                committedButUnflushed(options.database, "the file was made anew with " + std::to_string(report.rowsWritten) + " rows", e.what());
            }
            throw ImportError(options.database, "", std::string("cannot replace the file: ") + e.what());
        } catch (const std::exception& e) {
            throw ImportError(options.database, "", std::string("cannot replace the file: ") + e.what());
        }
    } else {
        // A new dictionary never replaces a file that appeared meanwhile.
        if (::link(temporary.path().c_str(), target.c_str()) != 0)
            throw ImportError(options.database, "", std::string("cannot create the file: ") + std::strerror(errno));
        std::error_code ec;
        fs::remove(temporary.path(), ec);
        temporary.disarm();
        if (const int e = jet::os::syncFolderOf(target.string()))
            committedButUnflushed(options.database, "the file was made with " + std::to_string(report.rowsWritten) + " rows",
                                  "cannot flush the folder of " + options.database + ": " + std::strerror(e));
    }
    temporary.disarm();
    return report;
}

}  // namespace lexara::import
