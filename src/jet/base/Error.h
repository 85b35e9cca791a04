#pragma once
// The one exception type of the Access engine. It names the file (when known)
// and the reason, so a caller can show it as it is, and says what kind of
// failure it is and, where known, the table and page it concerns.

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

    // The same failure, seen from further out: "context: reason", with the
    // file name kept, or `file` when this one has none.
    Error within(const std::string& context, const std::string& file = std::string()) const
    {
        Error e(file_.empty() ? file : file_, context + ": " + reason_, kind_);
        e.table_ = table_;
        e.page_ = page_;
        return e;
    }

    const std::string& file() const noexcept { return file_; }
    const std::string& reason() const noexcept { return reason_; }
    ErrorKind kind() const noexcept { return kind_; }
    // The table and page the failure concerns, when known.
    const std::string& table() const noexcept { return table_; }
    std::optional<std::uint32_t> page() const noexcept { return page_; }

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
};

} // namespace jet
