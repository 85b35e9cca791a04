/*
 * Shows and edits the lists of a WordLists store, one list at a time. shown_ holds the id of the
 * list on screen, 0 when there is none; each command changes the store through it and then calls
 * reload. reload refills both list boxes, reads the entries again, checks which are still present
 * in their dictionaries and hands both to the ListEntriesModel. The model's headings and mark text
 * come from hidden translated labels through lambdas that check those labels still exist. Export
 * writes the shown list as text, and in the Anki format also writes sound files where speech files
 * can be made.
 */
#include "ui/words/WordListWindow.h"

#include "lang/Controls.h"
#include "lang/TextTable.h"
#include "ui/words/EntryPresence.h"
#include "ui/words/ListEntriesModel.h"
#include "dictionary/session/Catalogue.h"
#include "platform/SpeechFile.h"
#include "userdata/ListExport.h"
#include "userdata/WordLists.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace ui::words {

using namespace lang::ids;

WordListWindow::WordListWindow(const platform::Services& services, userdata::WordLists& lists, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(services), store_(lists)
{
    setObjectName(QStringLiteral("frmWordLists"));
    lang::markWindow(this, frmWordLists);
    setWindowTitle(lang::designText(frmWordLists));

    // This order matches the model's Foreign, Czech, Note and Dictionary columns, since the
    // heading lambda indexes headings_ by column.
    for (const auto& [name, id] : {std::pair{"lblListWordColumn", lblWordColumn}, {"lblListCzechColumn", lblCzechColumn},
                                   {"lblNoteColumn", lblNoteColumn}, {"lblListDictionaryColumn", lblDictionaryColumn}})
        headings_.push_back(hiddenText(name, id));
    mark_ = hiddenText("lblChangedEntry", lblChangedEntry);
    deleteQuestion_ = hiddenText("lblDeleteList", lblDeleteList);
    exported_ = hiddenText("lblExported", lblExported);
    exportFailed_ = hiddenText("lblExportFailed", lblExportFailed);
    soundFiles_ = hiddenText("lblSoundFiles", lblSoundFiles);
    ankiFilter_ = hiddenText("lblAnkiFilter", lblAnkiFilter);
    csvFilter_ = hiddenText("lblCsvFilter", lblCsvFilter);

    lists_ = new QComboBox(this);
    lists_->setObjectName(QStringLiteral("cboLists"));
    lists_->setMinimumContentsLength(16);
    auto* nameLabel = new QLabel(lang::designText(lblListName), this);
    nameLabel->setObjectName(QStringLiteral("lblListName"));
    lang::markElement(nameLabel, lang::kLabel, lblListName);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("txtListName"));
    name_->setMaxLength(70);
    nameLabel->setBuddy(name_);

    const auto button = [this](const char* name, lang::TextId id) {
        auto* b = new QPushButton(lang::designText(id), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        // A caption of its own, translated as option buttons' are.
        lang::markElement(b, lang::kOptionButton, id);
        return b;
    };
    QPushButton* create = button("cmdListNew", cmdListNew);
    QPushButton* rename = button("cmdListRename", cmdListRename);
    QPushButton* remove = button("cmdListDelete", cmdListDelete);
    QPushButton* removeEntry = button("cmdListRemove", cmdListRemove);
    QPushButton* move = button("cmdListMove", cmdListMove);
    QPushButton* exportButton = button("cmdListExport", cmdListExport);
    moveTo_ = new QComboBox(this);
    moveTo_->setObjectName(QStringLiteral("cboMoveTo"));
    moveTo_->setMinimumContentsLength(12);

    // Headings and mark text are read from the hidden labels at each request; a column past the
    // four headings, as Mark, or a label already destroyed gives an empty string.
    model_ = new ListEntriesModel(
        [this](int column) {
            return column >= 0 && column < static_cast<int>(headings_.size()) ? (headings_[std::size_t(column)] ? headings_[std::size_t(column)]->text() : QString())
                                                                                : QString();
        },
        [this] { return mark_ ? mark_->text() : QString(); }, this);
    view_ = new QTreeView(this);
    view_->setObjectName(QStringLiteral("lstWordList"));
    view_->setRootIsDecorated(false);
    view_->setUniformRowHeights(true);
    view_->setAllColumnsShowFocus(true);
    view_->setModel(model_);
    view_->header()->setStretchLastSection(true);
    view_->setColumnWidth(ListEntriesModel::Foreign, 130);
    view_->setColumnWidth(ListEntriesModel::Czech, 130);
    view_->setColumnWidth(ListEntriesModel::Note, 90);
    view_->setColumnWidth(ListEntriesModel::Dictionary, 70);

    auto* top = new QHBoxLayout;
    top->addWidget(lists_, 1);
    top->addWidget(nameLabel);
    top->addWidget(name_, 1);
    top->addWidget(create);
    top->addWidget(rename);
    top->addWidget(remove);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(removeEntry);
    bottom->addWidget(exportButton);
    bottom->addStretch(1);
    bottom->addWidget(move);
    bottom->addWidget(moveTo_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(view_, 1);
    layout->addLayout(bottom);
    resize(760, 440);
    // Esc closes the window, as it does the editor.
    auto* closing = new QAction(this);
    closing->setShortcut(QKeySequence(Qt::Key_Escape));
    closing->setShortcutContext(Qt::WindowShortcut);
    addAction(closing);
    connect(closing, &QAction::triggered, this, &QWidget::close);

    connect(lists_, &QComboBox::activated, this, [this](int index) {
        showList(lists_->itemData(index).toLongLong());
    });
    connect(create, &QPushButton::clicked, this, &WordListWindow::createList);
    connect(rename, &QPushButton::clicked, this, &WordListWindow::renameList);
    connect(remove, &QPushButton::clicked, this, &WordListWindow::deleteList);
    connect(removeEntry, &QPushButton::clicked, this, &WordListWindow::removeSelected);
    connect(move, &QPushButton::clicked, this, &WordListWindow::moveSelected);
    connect(exportButton, &QPushButton::clicked, this, &WordListWindow::exportCommand);
    // A click and an activation (double-click or Return, as the platform has it) both show the
    // entry; an invalid index is ignored.
    const auto pick = [this](const QModelIndex& index) {
        if (index.isValid())
            emit picked(model_->entry(index.row()).key);
    };
    connect(view_, &QTreeView::clicked, this, pick);
    connect(view_, &QTreeView::activated, this, pick);
}

WordListWindow::~WordListWindow()
{
    // The view asks for its headings while it is taken down: before them.
    delete view_;
}

QLabel* WordListWindow::hiddenText(const char* name, short id)
{
    auto* label = new QLabel(lang::designText(id), this);
    label->setObjectName(QLatin1String(name));
    lang::markElement(label, lang::kLabel, id);
    label->hide();
    return label;
}

QPushButton* WordListWindow::button(const char* name) const
{
    return findChild<QPushButton*>(QLatin1String(name));
}

void WordListWindow::open(qint64 list)
{
    // 0 keeps the list shown before; fillListBoxes falls back to the first list if that one is
    // gone.
    if (list != 0)
        shown_ = list;
    reload();
    show();
    raise();
    activateWindow();
    view_->setFocus(Qt::OtherFocusReason);
}

void WordListWindow::showList(qint64 list)
{
    shown_ = list;
    reload();
}

void WordListWindow::fillListBoxes()
{
    const auto all = store_.lists();
    // If no list in the store has the id held in shown_, as after a delete, it becomes the first
    // list's id, or 0 when the store has no lists.
    if (std::none_of(all.begin(), all.end(), [this](const auto& l) { return l.id == shown_; }))
        shown_ = all.empty() ? 0 : all.front().id;
    const QSignalBlocker quietLists(lists_);
    lists_->clear();
    moveTo_->clear();
    for (const userdata::WordList& l : all) {
        // The list box shows name and size, as "Verbs (12)"; the move box gets only the other
        // lists, by name, so the move target is never the shown list.
        lists_->addItem(QStringLiteral("%1 (%2)").arg(l.name).arg(l.size), l.id);
        if (l.id == shown_) {
            lists_->setCurrentIndex(lists_->count() - 1);
            // The name box takes the shown list's name, ready for renaming; with no lists it keeps
            // what it held.
            name_->setText(l.name);
        } else {
            moveTo_->addItem(l.name, l.id);
        }
    }
}

void WordListWindow::reload()
{
    fillListBoxes();
    std::vector<userdata::ListEntry> entries = shown_ ? store_.entries(shown_) : std::vector<userdata::ListEntry>{};
    std::vector<bool> present;
    present.reserve(entries.size());
    auto presence = std::make_unique<EntryPresence>(services_.dataFolder);
    // One flag per entry, in the same order, so present matches entries index for index.
    for (const userdata::ListEntry& e : entries)
        present.push_back(presence->present(e.key));
    presence_ = std::move(presence);
    // The row is taken before setEntries resets the model and clamped to the new count: row 7 with
    // 5 entries left becomes row 4, and no current row (-1) becomes 0.
    const int row = view_->currentIndex().row();
    model_->setEntries(std::move(entries), std::move(present));
    if (model_->rowCount() > 0)
        view_->setCurrentIndex(model_->index(std::clamp(row, 0, model_->rowCount() - 1), 0));
    // Makes the view ask for every heading again, so changed text in the hidden labels shows.
    emit model_->headerDataChanged(Qt::Horizontal, 0, ListEntriesModel::ColumnCount - 1);
}

const userdata::EntryKey* WordListWindow::selected() const
{
    const QModelIndex current = view_->currentIndex();
    // The pointer is into the model's rows and holds only until the next setEntries; callers copy
    // the key before reload.
    return current.isValid() ? &model_->entry(current.row()).key : nullptr;
}

void WordListWindow::createList()
{
    // create gives the new id or nothing; on success the new list is shown, otherwise the same
    // list stays.
    if (const auto made = store_.create(name_->text()))
        shown_ = *made;
    reload();
}

void WordListWindow::renameList()
{
    if (shown_)
        store_.rename(shown_, name_->text());
    reload();
}

void WordListWindow::deleteList()
{
    const auto list = store_.list(shown_);
    if (!list)
        return;
    // The question's format gets the list's name; only a Yes answer deletes.
    const int answer = services_.messages->show(deleteQuestion_->text().arg(list->name), QString(),
                                                platform::MessageIcon::Warning, platform::MessageButtons::YesNo);
    if (answer != platform::kAnswerYes)
        return;
    store_.removeList(shown_);
    // Set to 0 so that reload falls back to the first remaining list.
    shown_ = 0;
    reload();
}

void WordListWindow::removeSelected()
{
    if (const userdata::EntryKey* key = selected()) {
        const userdata::EntryKey kept = *key;
        store_.remove(shown_, kept);
        reload();
    }
}

void WordListWindow::moveSelected()
{
    const userdata::EntryKey* key = selected();
    // Nothing happens with no entry selected or no list to move to; the move box is empty when the
    // store holds one list.
    if (!key || moveTo_->currentIndex() < 0)
        return;
    const userdata::EntryKey kept = *key;
    store_.move(shown_, moveTo_->currentData().toLongLong(), kept);
    reload();
}

void WordListWindow::exportCommand()
{
    const auto list = store_.list(shown_);
    if (!list)
        return;
    const QString anki = ankiFilter_->text();
    // chosen starts as the Anki filter, so that one is preselected; the dialog writes back the
    // filter chosen, and any other means CSV.
    QString chosen = anki;
    const QString path = QFileDialog::getSaveFileName(this, windowTitle(), QDir::home().filePath(list->name + QStringLiteral(".txt")),
                                                      anki + QStringLiteral(";;") + csvFilter_->text(), &chosen);
    if (!path.isEmpty())
        exportList(path, chosen == anki);
}

bool WordListWindow::exportList(const QString& path, bool anki)
{
    const auto list = store_.list(shown_);
    // With no shown list it returns false and says nothing.
    if (!list)
        return false;
    std::vector<userdata::ExportEntry> entries;
    for (const userdata::ListEntry& e : store_.entries(shown_))
        entries.push_back({e.key, QString()});

    // The spoken words, as Anki expects them: files of their own, named in
    // the notes, to be copied into its collection.media folder.
    QString mediaFolder;
    int sounds = 0;
    if (anki && platform::canWriteSpeechFiles() && !entries.empty()) {
        const QFileInfo file(path);
        // The sound folder sits beside the export file and is named after it: Verbs.txt gives a
        // Verbs.media folder.
        mediaFolder = file.dir().filePath(file.completeBaseName() + QStringLiteral(".media"));
        QDir().mkpath(mediaFolder);
        for (userdata::ExportEntry& e : entries) {
            const QString name = userdata::soundFileName(e.key);
            const QString soundPath = QDir(mediaFolder).filePath(name);
            const QString voice = dictionary::languageCode(dictionary::foreignLanguageOf(e.key.dictionary));
            // A file of that name already there is used as it is and counted, not spoken again;
            // the voice is the language code of the dictionary's foreign language.
            if (QFileInfo::exists(soundPath) || platform::writeSpeechFile(voice, e.key.foreign, soundPath)) {
                e.sound = name;
                ++sounds;
            }
        }
    }

    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed export
    // leaves an earlier file as it was.
    const QByteArray bytes = anki ? userdata::ankiText(entries, list->name) : userdata::csvText(entries);
    // A short write counts as failure too; the message gets the path and the file's error text.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        services_.messages->show(exportFailed_->text().arg(path, file.errorString()), QString(),
                                 platform::MessageIcon::Error, platform::MessageButtons::Ok);
        return false;
    }
    QString told = exported_->text().arg(path);
    // The sound line is added only when at least one sound file was written or found, with their
    // count and the folder.
    if (sounds > 0)
        told += QChar(13) + soundFiles_->text().arg(sounds).arg(mediaFolder);
    services_.messages->show(told, QString(), platform::MessageIcon::None, platform::MessageButtons::Ok);
    return true;
}

} // namespace ui::words
