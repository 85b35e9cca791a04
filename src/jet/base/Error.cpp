#include "jet/base/Error.h"

namespace jet {

namespace {
std::string compose(const std::string& file, const std::string& reason)
{
    return file.empty() ? reason : file + ": " + reason;
}
} // namespace

const char* kindName(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::Damaged:
        return "damaged";
    case ErrorKind::Unsupported:
        return "unsupported";
    case ErrorKind::Refused:
        return "refused";
    case ErrorKind::InputOutput:
        return "input/output";
    case ErrorKind::Busy:
        return "busy";
    }
    return "damaged";
}

Error::Error(std::string file, std::string reason, ErrorKind kind)
    : std::runtime_error(compose(file, reason)), file_(std::move(file)), reason_(std::move(reason)), kind_(kind)
{
}

} // namespace jet
