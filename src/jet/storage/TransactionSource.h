#pragma once
// The pages of a write transaction as the reader's page source, so that the
// reader's checked code reads exactly what the writer sees and is about to
// change (the transaction's own changes included).

#include "jet/storage/PageSource.h"

#include <string>

namespace jet::writer {

class PageTransaction;

class TransactionSource final : public PageSource {
public:
    // checked: pages are read as the writer reads them (PageTransaction::read,
    // which checks a page the first time the transaction meets it); else
    // unchecked, for the reader's code that does the checking.
    TransactionSource(PageTransaction& tx, std::string name, bool checked = false)
        : tx_(tx), name_(std::move(name)), checked_(checked)
    {
    }
    const std::string& name() const override { return name_; }
    std::uint64_t size() const override;
    void read(std::uint64_t offset, std::span<std::uint8_t> out) override;

private:
    PageTransaction& tx_;
    std::string name_;
    bool checked_;
};

} // namespace jet::writer
