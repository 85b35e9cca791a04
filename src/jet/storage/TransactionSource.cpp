/*
 * Serves a write transaction's pages as one flat run of bytes. Each read is split at page
 * boundaries and copied from the transaction's page images: checked reads when checked_ is set,
 * raw peeks otherwise.
 */
#include "jet/storage/TransactionSource.h"

#include "jet/base/Error.h"
#include "jet/storage/PageTransaction.h"

#include <algorithm>
#include <cstring>

namespace jet::writer {

std::uint64_t TransactionSource::size() const { return std::uint64_t(tx_.pageCount()) * tx_.pageSize(); }

void TransactionSource::read(std::uint64_t offset, std::span<std::uint8_t> out)
{
    if (offset > size() || out.size() > size() - offset)
        throw Error(name_, "reading past the end of the file", ErrorKind::Damaged);
    std::size_t done = 0;
    while (done < out.size()) {
        const std::uint64_t at = offset + done;
        const auto page = std::uint32_t(at / tx_.pageSize());
        const std::size_t within = std::size_t(at % tx_.pageSize());
        // Example with 4096-byte pages: 200 bytes at offset 4000 copy 96 bytes from page 0 at
        // within 4000, then 104 bytes from page 1 at within 0.
        const std::size_t n = std::min(out.size() - done, std::size_t(tx_.pageSize()) - within);
        std::memcpy(out.data() + done, (checked_ ? tx_.read(page) : tx_.peek(page)) + within, n);
        done += n;
    }
}

} // namespace jet::writer
