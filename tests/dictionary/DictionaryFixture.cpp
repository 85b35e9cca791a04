#include "DictionaryFixture.h"

#include "dictionary/import/WordTableSchema.h"
#include "jet/create/DatabaseCreator.h"
#include "jet/write/WritableDatabase.h"

namespace fixture {
namespace {

jet::writer::RowValues values(const Entry& e)
{
    return {{"Universal", e.universal}, {"Czech", e.czech}, {"Note", e.note}};
}

} // namespace

void makeDictionary(const std::string& path, const std::vector<Entry>& entries)
{
    jet::writer::createDatabase(path, lexara::import::wordTable());
    auto db = jet::writer::WritableDatabase::open(path);
    auto batch = db->beginBatch();
    for (const Entry& e : entries)
        batch.insert("Slovicka", values(e));
    batch.commit();
}

void addEntry(const std::string& path, const Entry& entry)
{
    auto db = jet::writer::WritableDatabase::open(path);
    db->insert("Slovicka", values(entry));
}

} // namespace fixture
