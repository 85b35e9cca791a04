/*
 * Tells whether an entry the user kept still exists, unchanged, in its dictionary. table() loads
 * each dictionary once, by its code, and caches the result, a failed load included; present() then
 * searches the loaded word index for a row whose foreign word, Czech word and note all match the
 * key.
 */
#include "ui/words/EntryPresence.h"

#include "dictionary/session/Catalogue.h"
#include "dictionary/store/CursorError.h"
#include "dictionary/store/WordTableStore.h"

namespace ui::words {

using dictionary::Field;

EntryPresence::EntryPresence(QString dataFolder) : dataFolder_(std::move(dataFolder)) {}

EntryPresence::~EntryPresence() = default;

const dictionary::LoadedTable* EntryPresence::table(const QString& code)
{
    // A code is looked up only once: a null result is cached too, so a missing or unreadable
    // dictionary is not read again for later keys.
    auto it = tables_.find(code);
    if (it == tables_.end()) {
        std::shared_ptr<const dictionary::LoadedTable> loaded;
        // A code that has no catalogue row is never read and stays null.
        if (dictionary::catalogueRowOf(code) >= 0) {
            try {
                loaded = dictionary::WordTableStore::shared().current(
                    dictionary::dictionaryPath(dataFolder_, code).toStdString(), dictionary::foreignLanguageOf(code));
            } catch (const dictionary::CursorError&) {
                // missing or unreadable: nothing in it is present
            }
        }
        it = tables_.emplace(code, std::move(loaded)).first;
    }
    return it->second.get();
}

bool EntryPresence::present(const userdata::EntryKey& key)
{
    const dictionary::LoadedTable* loaded = table(key.dictionary);
    if (!loaded)
        return false;
    const std::string foreign = key.foreign.toStdString();
    const std::string czech = key.czech.toStdString();
    const std::string note = key.note.toStdString();
    dictionary::SearchScratch scratch;
    const dictionary::WordIndex& index = loaded->index;
    // The search runs on the foreign word unless it is empty, and then on the Czech word. The
    // prefix search only narrows the rows: for foreign "house", the rows found also include
    // "household", and only a row whose three fields all equal the key's counts.
    const Field searched = foreign.empty() ? Field::Czech : Field::Universal;
    for (dictionary::WordIndex::RowNumber row :
         index.rowsBeginningWith(searched, searched == Field::Czech ? czech : foreign, scratch)) {
        if (index.text(row, Field::Universal) == foreign && index.text(row, Field::Czech) == czech
            && index.text(row, Field::Note) == note)
            return true;
    }
    return false;
}

} // namespace ui::words
