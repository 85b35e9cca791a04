#pragma once
// The one exception type of the Access engine. It names the file (when known)
// and the reason, so a caller can show it as it is, and says what kind of
// failure it is and, where known, the table and page it concerns.
//
// Two marks tell callers how far a failure has come:
// - forUser: the message is complete for the person using the program (it
//   names the file, table or column at fault) and is passed on as it is. The
//   writing half throws these; a failure of the reading half is not marked,
//   and whoever catches it adds the context (see within(), forUser(Error)).
// - committed: a change that is made (its journal is removed, or the new file
//   is in place) but whose last step, flushing the folder, failed. The change
//   stands and is seen by every reader, but a power cut may still undo it.
//   Callers must not report it as a change that was not made.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace jet {

enum class ErrorKind {
    Damaged,     // a structure of the file does not hold together
    Unsupported, // a file or feature this engine does not handle
    Refused,     // a request the engine turns away (system table, password, bad value)
    InputOutput, // the operating system failed to read, write or flush
    Busy,        // another program held the file's lock past the wait allowed (see LockWait.h)
};

// "damaged", "unsupported", "refused", "input/output", "busy".
const char* kindName(ErrorKind kind);

class Error : public std::runtime_error {
public:
    Error(std::string file, std::string reason, ErrorKind kind = ErrorKind::Damaged);
    // A failure found below the file layer; the database facade adds the name.
    explicit Error(std::string reason) : Error(std::string(), std::move(reason)) {}

    // A failure whose message is complete for the user, as it is shown.
    static Error forUser(std::string message, ErrorKind kind = ErrorKind::Refused)
    {
        Error e(std::string(), std::move(message), kind);
        e.forUser_ = true;
        return e;
    }
    // A failure of the reading half passed on to the user as it is, with its
    // file, reason, kind, table and page.
    static Error forUser(Error e)
    {
        e.forUser_ = true;
        return e;
    }
    // A change that is made, but whose folder could not be flushed after it.
    static Error committedButUnflushed(std::string message)
    {
        Error e = forUser(std::move(message), ErrorKind::InputOutput);
        e.committed_ = true;
        return e;
    }

    // The same failure, seen from further out: "context: reason", with the
    // file name kept, or `file` when this one has none. Not marked for the
    // user (the outer layer decides), but a committed change stays committed.
    Error within(const std::string& context, const std::string& file = std::string()) const
    {
        Error e(file_.empty() ? file : file_, context + ": " + reason_, kind_);
        e.table_ = table_;
        e.page_ = page_;
        e.committed_ = committed_;
        return e;
    }

    const std::string& file() const noexcept { return file_; }
    const std::string& reason() const noexcept { return reason_; }
    ErrorKind kind() const noexcept { return kind_; }
    // The table and page the failure concerns, when known.
    const std::string& table() const noexcept { return table_; }
    std::optional<std::uint32_t> page() const noexcept { return page_; }
    // The marks described above.
    bool isForUser() const noexcept { return forUser_; }
    bool isCommitted() const noexcept { return committed_; }

    Error& setKind(ErrorKind kind) noexcept
    {
        kind_ = kind;
        return *this;
    }
    Error& setTable(std::string table)
    {
        table_ = std::move(table);
        return *this;
    }
    Error& setPage(std::uint32_t page) noexcept
    {
        page_ = page;
        return *this;
    }

private:
    std::string file_;
    std::string reason_;
    ErrorKind kind_ = ErrorKind::Damaged;
    std::string table_;
    std::optional<std::uint32_t> page_;
    bool forUser_ = false;
    bool committed_ = false;
};

} // namespace jet
