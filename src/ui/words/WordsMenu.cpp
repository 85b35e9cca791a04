/*
 * Builds the Words menu, the add button and the due count for the main window, and connects the
 * main window's lists, navigation buttons and search boxes to a history recorder so that each
 * choice is stored. The constructor opens the user database first, builds the history, list and
 * review windows on it, and only then builds the menu, because the menu's entries connect to those
 * windows. Hidden labels hold the messages that translation reaches, and text() reads them back in
 * the interface language. The opening result is kept until tellOpening() reports it once, and
 * showDueCount() refreshes the status-bar count after grades, additions, translation and each time
 * the menu opens.
 */
#include "ui/words/WordsMenu.h"

#include "dictionary/session/DictionarySession.h"
#include "dictionary/session/RecordCursor.h"
#include "lang/Controls.h"
#include "lang/TextTable.h"
#include "lang/Translator.h"
#include "ui/words/HistoryRecorder.h"
#include "ui/words/HistoryWindow.h"
#include "ui/words/ReviewWindow.h"
#include "ui/words/WordListWindow.h"
#include "platform/Twips.h"
#include "ui/common/Look.h"
#include "userdata/History.h"
#include "userdata/Review.h"
#include "userdata/UserDatabase.h"
#include "userdata/WordLists.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>

namespace ui::words {

using namespace lang::ids;
using userdata::UserDatabase;

WordsMenu::WordsMenu(const platform::Services& services, MainParts parts)
    : QObject(parts.window), services_(services), parts_(std::move(parts))
{
    database_ = std::make_unique<UserDatabase>(UserDatabase::pathIn(services_.dataFolder));
    // The open result is kept as a number until tellOpening() reports it. History and WordLists
    // are built whatever the open found, and the calls here check isReady() before relying on the
    // database.
    opened_ = static_cast<int>(database_->open());
    history_ = std::make_unique<userdata::History>(*database_);
    lists_ = std::make_unique<userdata::WordLists>(*database_);

    dictionary::DictionarySession* session = parts_.session;
    // The lambda reads the session's code at each recording, so a look is filed under whichever
    // dictionary is open at that moment, not the one open at construction.
    recorder_ = new HistoryRecorder(session->mainCursor(), *history_, [session] { return session->code(); }, this);
    for (QAbstractItemView* list : parts_.lists) {
        connect(list, &QAbstractItemView::clicked, recorder_, &HistoryRecorder::chosen);
        connect(list, &QAbstractItemView::activated, recorder_, &HistoryRecorder::chosen);
    }
    for (QAbstractButton* button : parts_.navigation)
        connect(button, &QAbstractButton::clicked, recorder_, &HistoryRecorder::chosen);
    for (QLineEdit* box : parts_.searchBoxes)
        connect(box, &QLineEdit::returnPressed, recorder_, &HistoryRecorder::chosen);

    historyWindow_ = new HistoryWindow(services_, *history_, parts_.window);
    connect(historyWindow_, &HistoryWindow::picked, this, &WordsMenu::showEntry);
    // A look counted while the window is open shows there at once.
    connect(recorder_, &HistoryRecorder::recorded, this, [this] {
        if (historyWindow_->isVisible())
            historyWindow_->reload();
    });

    listWindow_ = new WordListWindow(services_, *lists_, parts_.window);
    connect(listWindow_, &WordListWindow::picked, this, &WordsMenu::showEntry);

    reviewWindow_ = new ReviewWindow(*database_, *lists_, parts_.speak, parts_.window);
    connect(reviewWindow_, &ReviewWindow::graded, this, &WordsMenu::showDueCount);

    // Hidden labels, one per message, that text() finds by object name. As widgets of the window
    // they are reached by its translation, which puts them in the interface language.
    texts_ = new QWidget(parts_.window);
    texts_->setObjectName(QStringLiteral("userDataTexts"));
    texts_->hide();
    for (const auto& [name, id] : {std::pair{"lblUserDataDamaged", lblUserDataDamaged},
                                   {"lblUserDataUnavailable", lblUserDataUnavailable},
                                   {"lblMyWords", lblMyWords}, {"lblDueCount", lblDueCount}}) {
        auto* label = new QLabel(lang::designText(id), texts_);
        label->setObjectName(QLatin1String(name));
        lang::markElement(label, lang::kLabel, id);
    }
    // Built last because the menu's entries connect to the windows made above. Building it earlier
    // would connect to null pointers.
    buildMenu();
    buildAddButton();
}

WordsMenu::~WordsMenu() = default;

// Each entry gets an object name and a language id so that translation can find and retitle it. An
// empty key sequence leaves the entry without a shortcut.
QAction* WordsMenu::addEntry(const char* name, short id, const QKeySequence& key)
{
    auto* action = new QAction(menu_);
    action->setObjectName(QLatin1String(name));
    lang::markMenuEntry(action, id);
    lang::setElementText(action, lang::ElementKind::Menu, lang::designText(id));
    action->setShortcut(key);
    menu_->addAction(action);
    return action;
}

void WordsMenu::buildMenu()
{
    menu_ = new QMenu(lang::designText(mWords), parts_.menuBar);
    menu_->setObjectName(QStringLiteral("mWords"));
    menu_->menuAction()->setObjectName(QStringLiteral("mWords"));
    lang::markMenuEntry(menu_->menuAction(), mWords);
    parts_.menuBar->insertMenu(parts_.before, menu_);

    connect(addEntry("mWhistory", mWhistory, QKeySequence(Qt::CTRL | Qt::Key_H)), &QAction::triggered,
            historyWindow_, &HistoryWindow::open);
    connect(addEntry("mWadd", mWadd, QKeySequence(Qt::CTRL | Qt::Key_D)), &QAction::triggered, this,
            &WordsMenu::addCurrent);
    connect(addEntry("mWlists", mWlists, QKeySequence()), &QAction::triggered, this, [this] { listWindow_->open(); });
    connect(addEntry("mWreview", mWreview, QKeySequence(Qt::CTRL | Qt::Key_R)), &QAction::triggered, this,
            [this] { reviewWindow_->open(); });
    // Counted afresh each time the menu opens, so grades and additions made since the last count
    // show.
    connect(menu_, &QMenu::aboutToShow, this, &WordsMenu::showDueCount);

    if (parts_.statusBar) {
        // The number due, at the right of the line below the layout.
        dueLabel_ = new QLabel(parts_.statusBar);
        dueLabel_->setObjectName(QStringLiteral("lblDue"));
        parts_.statusBar->addPermanentWidget(dueLabel_);
        dueLabel_->hide();
    }
}

void WordsMenu::showDueCount()
{
    // Without a status bar there is no label and nothing to count.
    if (!dueLabel_)
        return;
    // A database that is not ready counts as none due, which hides the label.
    const int due = database_->isReady() ? userdata::Review(*database_).dueCount(database_->now()) : 0;
    dueLabel_->setText(text("lblDueCount").arg(due));
    dueLabel_->setAccessibleName(dueLabel_->text());
    dueLabel_->setVisible(due > 0);
}

void WordsMenu::buildAddButton()
{
    if (!parts_.client)
        return;
    auto* button = new QPushButton(parts_.client);
    button->setObjectName(QStringLiteral("cmdAddWord"));
    // Left of the navigation buttons, in the row of the entry area.
    button->setGeometry(platform::twipsRect(2280, 5400, 855, 495));
    button->setIcon(QIcon(QStringLiteral(":/pictures/btn-star.svg")));
    button->setIconSize(look::kButtonPicture);
    button->setToolTip(lang::designText(cmdAddWord));
    button->setStyleSheet(parts_.buttonStyle);
    button->setAutoDefault(false);
    // Out of the Tab order of the window's controls (Ctrl+D is its key): a
    // click leaves the focus where the user types.
    button->setFocusPolicy(Qt::NoFocus);
    lang::markElement(button, lang::kCommandButton, cmdAddWord);
    connect(button, &QPushButton::clicked, this, &WordsMenu::addCurrent);
    addButton_ = button;
}

QString WordsMenu::text(const char* name) const
{
    // The name must be one of the labels made in the constructor. The label's current text,
    // translated or not, comes back with its placeholders ready for arg().
    return texts_->findChild<QLabel*>(QLatin1String(name))->text();
}

// Takes the entry the recorder holds as current and stores it in the default list. It then records
// it as chosen, refreshes the due count (an entry never reviewed is due at once) and reloads an
// open list window. An empty entry, a database that is not ready, a default list that cannot be
// had or a failed add each return false, and nothing is recorded.
bool WordsMenu::addCurrent()
{
    const userdata::EntryKey key = recorder_->currentEntry();
    if (key.isEmpty() || !database_->isReady())
        return false;
    // The translated name only matters when the default list has to be made.
    const auto list = lists_->defaultList(text("lblMyWords"));
    if (!list || !lists_->add(*list, key))
        return false;
    // Keeping a word counts as choosing it.
    recorder_->chosen();
    showDueCount();
    if (listWindow_->isVisible())
        listWindow_->reload();
    return true;
}

void WordsMenu::translate(const lang::Translator& translator)
{
    const QString file = translator.relativePath();
    translator.translateWindow(historyWindow_, file);
    translator.translateWindow(listWindow_, file);
    translator.translateWindow(reviewWindow_, file);
    // What an open window shows from its hidden texts.
    if (historyWindow_->isVisible())
        historyWindow_->reload();
    if (listWindow_->isVisible())
        listWindow_->reload();
    if (reviewWindow_->isVisible())
        reviewWindow_->start();
    showDueCount();
}

void WordsMenu::tellOpening()
{
    // The result is read and then set to Ready, so a second call shows no message. Only a file
    // kept aside or an unusable database gives a warning, with the kept path or the error filled
    // in.
    const auto opened = static_cast<UserDatabase::Opened>(opened_);
    opened_ = static_cast<int>(UserDatabase::Opened::Ready);
    QString text;
    if (opened == UserDatabase::Opened::KeptAside)
        text = this->text("lblUserDataDamaged").arg(database_->keptAsidePath());
    else if (opened == UserDatabase::Opened::Unavailable)
        text = this->text("lblUserDataUnavailable").arg(database_->error());
    if (!text.isEmpty())
        services_.messages->show(text, QString(), platform::MessageIcon::Warning, platform::MessageButtons::Ok);
    showDueCount();
}

void WordsMenu::showEntry(const userdata::EntryKey& key)
{
    using dictionary::Field;
    // The look-up switches the main window to the entry's dictionary and searches its foreign
    // word. The code check below tells whether the switch happened.
    if (parts_.lookUp)
        parts_.lookUp(key.dictionary, key.foreign);
    dictionary::RecordCursor& cursor = parts_.session->mainCursor();
    if (parts_.session->code() != key.dictionary)
        return; // the dictionary could not be opened: it has said so
    // The entry itself among those that begin with its word, when it is
    // still there as it was.
    for (int row = 0; row < cursor.rowCount(); ++row) {
        // All three texts must match, and the first row that does becomes current by its bookmark.
        // When none matches, the cursor stays on the search result.
        if (cursor.text(row, Field::Universal) == key.foreign && cursor.text(row, Field::Czech) == key.czech
            && cursor.text(row, Field::Note) == key.note) {
            cursor.setBookmark(cursor.bookmarkAt(row), row);
            return;
        }
    }
}

} // namespace ui::words
