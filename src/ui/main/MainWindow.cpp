#include "ui/main/MainWindow.h"

#include "lang/AccessibleNames.h"
#include "lang/Controls.h"
#include "lang/InterfaceLanguages.h"
#include "lang/TextTable.h"
#include "lang/Translator.h"
#include "settings/Settings.h"
#include "dictionary/session/Catalogue.h"
#include "dictionary/session/DictionarySession.h"
#include "dictionary/store/JetWordTable.h"
#include "dictionary/session/RecordCursor.h"
#include "dictionary/session/WordListModel.h"
#include "ui/about/AboutWindow.h"
#include "ui/about/HelpCommand.h"
#include "ui/about/Links.h"
#include "ui/editor/EditorHost.h"
#include "ui/editor/EditorWindow.h"
#include "ui/main/ClickableImage.h"
#include "ui/common/BoundTextBox.h"
#include "ui/common/FormLayout.h"
#include "ui/common/FocusFrameStyle.h"
#include "ui/common/Look.h"
#include "ui/common/WindowScale.h"
#include "ui/main/MenuShortcutGuard.h"
#include "ui/main/OptionButton.h"
#include "ui/main/OptionGroup.h"
#include "platform/Twips.h"
#include "ui/common/RecordNavigation.h"
#include "ui/main/FullTextWindow.h"
#include "ui/main/SearchHints.h"
#include "ui/main/WordSearch.h"
#include "ui/main/WordSpeaker.h"
#include "ui/words/WordsMenu.h"

#include <QAction>
#include <QCloseEvent>
#include <QTimer>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QMenuBar>
#include <QStatusBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace ui {
namespace {

using namespace lang::ids;
using lang::TextId;
using platform::pixels;
using platform::twipsRect;

using namespace look;
constexpr QSize kClientSize(pixels(9465), pixels(6405));
constexpr int kSearchBoxMaxLength = 70;

const QString kButtonStyle = QStringLiteral(
    "QPushButton, QToolButton { background-color: rgb(255,192,128); color: black;"
    " border: 2px outset rgb(255,224,192); }"
    "QPushButton:pressed, QToolButton:pressed, QToolButton:checked {"
    " background-color: rgb(240,172,104); border: 2px inset rgb(160,96,48); }") + focusButtonRule();

constexpr std::array<const char*, 6> kFlags = {"gb", "fr", "de", "it", "es", "universal"};

constexpr std::array<TextId, 6> kDictionaryEntries = {mFen, mFfr, mFge, mFit, mFsp, mFun};

} // namespace

MainWindow::MainWindow(const platform::Services& services, platform::AppState& state,
                       lang::Translator& translator, dictionary::DictionarySession& session, QWidget* parent)
    : QMainWindow(parent), services_(services), state_(state), translator_(translator), session_(&session)
{
    // A file that another program holds locked never freezes the windows:
    // an open, read or write gives up after a short wait and says so.
    dictionary::jetfile::useWindowLockWait();
    setObjectName(QStringLiteral("frmDic"));
    setWindowTitle(QStringLiteral("Lexara"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.svg")));
    // A sizable border with a minimize box and no maximize box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFont(windowFont());

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setAutoFillBackground(true);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    client->setPalette(pal);
    client->setMinimumSize(kClientSize);
    setCentralWidget(client);

    buildControls(client);
    buildDictionaryParts();
    markFocus(client);
    editorHost_ = new EditorHost(services_, translator_, *session_, this);
    buildMenus();
    buildWordsMenu();
    setTabOrder();
    new MenuShortcutGuard(this);

    // The missing-language message speaks the language of the last translation.
    translator_.setMissingLanguageTexts([this] {
        return lang::Translator::MissingLanguageTexts{lblErrL_->text(), lblErr2_->text()};
    });

    resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    WindowScale::instance().attach(this);
}

MainWindow::~MainWindow()
{
    delete wordSearch_;
    wordSearch_ = nullptr;
    translator_.setMissingLanguageTexts({});
}

void MainWindow::buildControls(QWidget* client)
{
    using Kind = FormControl::Kind;
    // The frames first, so that they lie behind the controls of their areas.
    static constexpr FormControl kFrames[] = {
        {"Shape1", Kind::Frame, 120, 120, 1695, 6135},
        {"Shape3", Kind::Frame, 2040, 360, 7215, 975},
        {"Shape2", Kind::Frame, 2040, 1440, 7215, 4815},
    };
    static constexpr FormControl kControls[] = {
        {"Label5", Kind::Label, 2160, 120, 1815, 255, lang::ids::find},
        {"lblUniL1", Kind::Label, 2280, 480, 2775, 255, foreignHeading},
        {"Label2", Kind::Label, 5760, 480, 2775, 255, czechHeading},
        {"txtUniversal", Kind::LineEdit, 2280, 720, 3255, 285},
        {"txtCzech", Kind::LineEdit, 5760, 720, 3255, 285},
        {"lblUniL2", Kind::Label, 2280, 1560, 2775, 255, foreignHeading},
        {"Label3", Kind::Label, 5760, 1560, 2775, 255, czechHeading},
        {"txtUni", Kind::WordBox, 2280, 1800, 3255, 615},
        {"txtCz", Kind::WordBox, 5760, 1800, 3255, 615},
        {"dblUniversal", Kind::List, 2280, 2520, 3255, 1815},
        {"dblCzech", Kind::List, 5760, 2520, 3255, 1815},
        {"Label6", Kind::Label, 2280, 4440, 6135, 255, noteHeading},
        {"txtNote", Kind::NoteBox, 2280, 4680, 6735, 615},
        {"cmdFirst", Kind::CommandButton, 3600, 5400, 855, 495, lang::ids::cmdFirst, "btn-first"},
        {"cmdPrevious", Kind::CommandButton, 4680, 5400, 855, 495, lang::ids::cmdPrevious, "btn-previous"},
        {"cmdNext", Kind::CommandButton, 5760, 5400, 855, 495, lang::ids::cmdNext, "btn-next"},
        {"cmdLast", Kind::CommandButton, 6840, 5400, 855, 495, lang::ids::cmdLast, "btn-last"},
        {"cmdEdit", Kind::CommandButton, 8160, 5400, 855, 495, lang::ids::cmdEdit, "btn-edit"},
    };
    static constexpr FormControl kMessages[] = {
        // Message texts, translated with the window and never shown.
        {"lblErr1", Kind::Label, 0, 6360, 2775, 255, lang::ids::lblErr1},
        {"lblErr2", Kind::Label, 2760, 6360, 1935, 255, lang::ids::lblErr2},
        {"lblErrL", Kind::Label, 4800, 6360, 2775, 255, lang::ids::lblErrL},
        {"lblErrD", Kind::Label, 0, 6360, 4695, 255, lang::ids::lblErrD},
        // Shown while the dictionary file is held by another program.
        {"lblBusy", Kind::Label, 3120, 120, 6135, 240, lang::ids::lblBusy},
    };
    FormBuilder form(client, kButtonStyle, kSearchBoxMaxLength);
    form.build(kFrames);

    obLang_ = new OptionGroup(this);
    for (int i = 0; i < 6; ++i) {
        auto* button = new OptionButton(client);
        button->setObjectName(QStringLiteral("obLang%1").arg(i));
        button->setProperty(lang::kIndexProperty, i);
        button->setGeometry(twipsRect(360, 360 + 960 * i, 1215, 855));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIcon(QIcon(QStringLiteral(":/pictures/flag-%1.svg").arg(QLatin1String(kFlags[i]))));
        button->setIconSize(kButtonPicture);
        button->setText(lang::designText(static_cast<TextId>(obLang0 + i)));
        button->setStyleSheet(kButtonStyle);
        button->setFocusPolicy(Qt::StrongFocus);
        lang::markElement(button, lang::kOptionButton, static_cast<TextId>(obLang0 + i));
        obLang_->addButton(button);
    }
    obLang_->select(0); // selected at design time; nothing is connected yet
    connect(obLang_, &OptionGroup::clicked, this, &MainWindow::switchDictionary);

    form.build(kControls);
    QLabel* find = form.get<QLabel>("Label5");
    QFont bold = find->font();
    bold.setBold(true);
    find->setFont(bold);
    QPalette orange = find->palette();
    orange.setColor(QPalette::WindowText, kOrange);
    find->setPalette(orange);

    lblUniL1_ = form.get<QLabel>("lblUniL1");
    lblUniL2_ = form.get<QLabel>("lblUniL2");
    txtUniversal_ = form.get<QLineEdit>("txtUniversal");
    txtCzech_ = form.get<QLineEdit>("txtCzech");
    txtUni_ = form.get<QPlainTextEdit>("txtUni");
    txtCz_ = form.get<QPlainTextEdit>("txtCz");
    txtNote_ = form.get<QPlainTextEdit>("txtNote");
    dblUniversal_ = form.get<QAbstractItemView>("dblUniversal");
    dblCzech_ = form.get<QAbstractItemView>("dblCzech");
    // "Find:" heads both search boxes, each column's heading its own box.
    lang::setHeadings(txtUniversal_, {find, lblUniL1_});
    lang::setHeadings(txtCzech_, {find, form.get<QLabel>("Label2")});
    // Each column's heading names its word box and its list; it is the box's buddy.
    QLabel* czechColumn = form.get<QLabel>("Label3");
    lang::setHeadings(txtUni_, {lblUniL2_});
    lang::setHeadings(dblUniversal_, {lblUniL2_}, false);
    lang::setHeadings(txtCz_, {czechColumn});
    lang::setHeadings(dblCzech_, {czechColumn}, false);
    lang::setHeadings(txtNote_, {form.get<QLabel>("Label6")});

    cmdFirst_ = form.get<QPushButton>("cmdFirst");
    cmdPrevious_ = form.get<QPushButton>("cmdPrevious");
    cmdNext_ = form.get<QPushButton>("cmdNext");
    cmdLast_ = form.get<QPushButton>("cmdLast");
    cmdEdit_ = form.get<QPushButton>("cmdEdit");
    connect(cmdFirst_, &QPushButton::clicked, this, [this] { navigation_->first(); });
    connect(cmdPrevious_, &QPushButton::clicked, this, [this] { navigation_->previous(); });
    connect(cmdNext_, &QPushButton::clicked, this, [this] { navigation_->next(); });
    connect(cmdLast_, &QPushButton::clicked, this, [this] { navigation_->last(); });
    connect(cmdEdit_, &QPushButton::clicked, this, [this] { editCommand(); });

    image3_ = new ClickableImage(client);
    image3_->setObjectName(QStringLiteral("Image3"));
    image3_->setGeometry(twipsRect(8160, 6120, 1095, 240));
    setPicture(image3_, QStringLiteral(":/pictures/logo.svg"), QSize(73, 16));
    // The logo opens the maker's web address.
    connect(image3_, &ClickableImage::clicked, this, [this] { about::openWebLink(*services_.shell); });

    form.build(kMessages);
    lblErr1_ = form.get<QLabel>("lblErr1");
    lblErr2_ = form.get<QLabel>("lblErr2");
    lblErrL_ = form.get<QLabel>("lblErrL");
    lblErrD_ = form.get<QLabel>("lblErrD");
    lblErr1_->hide();
    lblErr2_->hide();
    lblErrL_->hide();
    lblErrD_->hide();
    lblBusy_ = form.get<QLabel>("lblBusy");
    lblBusy_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblBusy_->hide();
}

QMenu* MainWindow::addMenu(const char* name, TextId id)
{
    QMenu* menu = menuBar()->addMenu(lang::designText(id));
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    lang::markMenuEntry(menu->menuAction(), id);
    menuEntries_[id] = menu->menuAction();
    return menu;
}

QAction* MainWindow::addEntry(QMenu* menu, const char* name, TextId id, const QKeySequence& key,
                              bool checkable)
{
    auto* action = new QAction(menu);
    action->setObjectName(QString::fromLatin1(name));
    lang::markMenuEntry(action, id);
    lang::setElementText(action, lang::ElementKind::Menu, lang::designText(id));
    action->setShortcut(key);
    action->setCheckable(checkable);
    menu->addAction(action);
    menuEntries_[id] = action;
    return action;
}

void MainWindow::buildMenus()
{
    const auto command = [this](QAction* action, auto run) {
        connect(action, &QAction::triggered, this, [this, action, run](bool checked) {
            // Check marks change only through the commands: undo the mark
            // that Qt toggled on its own before the command runs.
            if (action->isCheckable())
                action->setChecked(!checked);
            run();
        });
    };

    QMenu* file = addMenu("mFile", mFile);
    const std::array<const char*, 6> dictionaryEntryNames = {"mFen", "mFfr", "mFge", "mFit", "mFsp", "mFun"};
    const std::array<Qt::Key, 6> dictionaryKeys = {Qt::Key_E, Qt::Key_F, Qt::Key_G, Qt::Key_I, Qt::Key_S, Qt::Key_U};
    for (int i = 0; i < 6; ++i) {
        const auto at = static_cast<std::size_t>(i);
        command(addEntry(file, dictionaryEntryNames[at], kDictionaryEntries[at], QKeySequence(Qt::CTRL | dictionaryKeys[at]), true),
                [this, i] { switchDictionary(i); });
    }
    addEntry(file, "mFsep0", mFsep0, {}, false);
    command(addEntry(file, "mFexit", mFexit, QKeySequence(Qt::Key_F4), false), [this] { close(); });
    menuEntry(mFen)->setChecked(true);

    QMenu* database = addMenu("mDatabase", mDatabase);
    command(addEntry(database, "mDfirst", mDfirst, QKeySequence(Qt::CTRL | Qt::Key_A), false), [this] { navigation_->first(); });
    command(addEntry(database, "mDprevious", mDprevious, QKeySequence(Qt::CTRL | Qt::Key_B), false), [this] { navigation_->previous(); });
    command(addEntry(database, "mDnext", mDnext, QKeySequence(Qt::CTRL | Qt::Key_Y), false), [this] { navigation_->next(); });
    command(addEntry(database, "mDlast", mDlast, QKeySequence(Qt::CTRL | Qt::Key_Z), false), [this] { navigation_->last(); });
    addEntry(database, "mDsep0", mDsep0, {}, false);
    command(addEntry(database, "mDedit", mDedit, QKeySequence(Qt::Key_F2), false), [this] { editCommand(); });
    command(addEntry(database, "mDfullText", lang::ids::mDfullText, QKeySequence(Qt::CTRL | Qt::Key_T), false),
            [this] { fullText_->open(); });
    command(addEntry(database, "mDspeak", lang::ids::mDspeak, QKeySequence(Qt::Key_F5), false),
            [this] { speakCommand(); });

    QMenu* language = addMenu("mLang", mLang);
    for (std::size_t i = 0; i < lang::kInterfaceLanguages.size(); ++i) {
        const lang::InterfaceLanguage& l = lang::kInterfaceLanguages[i];
        command(addEntry(language, l.entryName, l.entry, {}, true), [this, i] { languageCommand(int(i)); });
    }
    menuEntry(mLen)->setChecked(true);

    // The size of every window (Ctrl+Plus, Ctrl+Minus, Ctrl+0).
    QMenu* view = addMenu("mView", mView);
    const auto scaleEntry = [&](const char* name, TextId id, const QList<QKeySequence>& keys, auto run) {
        QAction* entry = addEntry(view, name, id, keys.first(), false);
        entry->setShortcuts(keys);
        command(entry, run);
    };
    scaleEntry("mVlarger", mVlarger, largerKeys(), [] { WindowScale::instance().larger(); });
    scaleEntry("mVsmaller", mVsmaller, smallerKeys(), [] { WindowScale::instance().smaller(); });
    scaleEntry("mVnormal", mVnormal, normalKeys(), [] { WindowScale::instance().normal(); });

    QMenu* help = addMenu("mHelp", mHelp);
    command(addEntry(help, "mHdic", mHdic, QKeySequence(Qt::Key_F1), false), [this] { about::runHelpCommand(services_); });
    addEntry(help, "mHsep0", mHsep0, {}, false);
    command(addEntry(help, "mHabout", mHabout, {}, false), [this] { aboutCommand(); });
}

void MainWindow::setTabOrder()
{
    const QList<QWidget*> order = {txtUniversal_, txtCzech_, txtUni_,    dblUniversal_, txtCz_,
                                   dblCzech_,     txtNote_,  cmdFirst_,  cmdPrevious_,  cmdNext_,
                                   cmdLast_,      cmdEdit_};
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
    for (int i = 0; i < obLang_->count(); ++i) {
        QWidget::setTabOrder(previous, obLang_->button(i));
        previous = obLang_->button(i);
    }
}

QAction* MainWindow::menuEntry(TextId index) const
{
    const auto it = menuEntries_.find(index);
    return it == menuEntries_.end() ? nullptr : it->second;
}

bool MainWindow::load()
{
    // 1-2: the check mark of the current interface language, if it is one of
    // the seven (the names compare exactly).
    notLang();
    if (const int row = lang::interfaceLanguageOf(state_.currentLanguage); row >= 0)
        menuEntry(lang::kInterfaceLanguages[static_cast<std::size_t>(row)].entry)->setChecked(true);
    // 3
    if (!translateMainWindow())
        return false;
    // 4
    readDatabaseSetting();
    // 5-6
    if (!openDictionaryAtStart())
        return false;
    words_->tellOpening();
    return true;
}

void MainWindow::buildWordsMenu()
{
    words::MainParts parts;
    parts.window = this;
    parts.client = centralWidget();
    parts.buttonStyle = kButtonStyle;
    parts.menuBar = menuBar();
    parts.before = menuEntry(mHelp);
    parts.session = session_;
    parts.lists = {dblUniversal_, dblCzech_};
    parts.navigation = {cmdFirst_, cmdPrevious_, cmdNext_, cmdLast_};
    parts.searchBoxes = {txtUniversal_, txtCzech_};
    parts.lookUp = [this](const QString& code, const QString& word) { lookUp(code, word); };
    parts.statusBar = statusBar();
    parts.speak = [this](const userdata::EntryKey& key) {
        speaker_->speak(key.foreign, dictionary::foreignLanguageOf(key.dictionary), QString());
    };
    words_ = new words::WordsMenu(services_, std::move(parts));
}

void MainWindow::lookUp(const QString& code, const QString& word)
{
    const int row = dictionary::catalogueRowOf(code);
    if (row >= 0 && row != session_->row())
        switchDictionary(row);
    txtCzech_->setText(QString());
    txtUniversal_->setText(word);
}

void MainWindow::readDatabaseSetting()
{
    // Only the six codes name a file: anything else (another name, a path,
    // "..") would open a file outside data/, so the first dictionary stands
    // in for it, and the user is told.
    const QString code = settings::readDatabase(services_.dataFolder);
    if (dictionary::catalogueRowOf(code) >= 0) {
        state_.currentDictionary = code;
        return;
    }
    state_.currentDictionary = QLatin1String(dictionary::kCatalogue[0].code);
    services_.messages->show(lblErrD_->text(), QString(), platform::MessageIcon::Warning,
                             platform::MessageButtons::Ok);
}

bool MainWindow::translateMainWindow()
{
    if (!translator_.checkAndTranslate(this))
        return false;
    // The windows of the Words menu take the language with this one.
    words_->translate(translator_);
    return true;
}

void MainWindow::notLang()
{
    for (const lang::InterfaceLanguage& l : lang::kInterfaceLanguages)
        menuEntry(l.entry)->setChecked(false);
}

void MainWindow::notDatabase()
{
    for (TextId id : kDictionaryEntries)
        menuEntry(id)->setChecked(false);
}

void MainWindow::languageCommand(int entry)
{
    if (entry < 0 || entry >= static_cast<int>(lang::kInterfaceLanguages.size()))
        return;
    const lang::InterfaceLanguage& chosen = lang::kInterfaceLanguages[static_cast<std::size_t>(entry)];
    notLang();
    menuEntry(chosen.entry)->setChecked(true);
    state_.currentLanguage = QLatin1String(chosen.name);
    translateMainWindow(); // a missing file ends the program there
}

void MainWindow::buildDictionaryParts()
{
    using dictionary::Field;
    dictionary::RecordCursor* data1 = &session_->mainCursor();
    connect(session_, &dictionary::DictionarySession::fileMissing, this, &MainWindow::showMissingDictionary);
    connect(session_, &dictionary::DictionarySession::fileUnopenable, this, &MainWindow::showUnopenableDictionary);
    connect(session_, &dictionary::DictionarySession::switched, this, &MainWindow::showDictionary);
    connect(data1, &dictionary::RecordCursor::failed, this, [this](const dictionary::CursorError& failure) {
        services_.messages->show(QString::fromStdString(failure.description), QString(),
                                 platform::MessageIcon::Error, platform::MessageButtons::Ok);
    });
    new BoundTextBox(txtUni_, *data1, Field::Universal);
    new BoundTextBox(txtCz_, *data1, Field::Czech);
    new BoundTextBox(txtNote_, *data1, Field::Note);
    universalModel_ = new dictionary::WordListModel(*data1, Field::Universal, this);
    czechModel_ = new dictionary::WordListModel(*data1, Field::Czech, this);
    dblUniversal_->setModel(universalModel_);
    dblCzech_->setModel(czechModel_);
    wordSearch_ = new WordSearch(*data1, txtUniversal_, txtCzech_, dblUniversal_, dblCzech_, this);
    // Below the fixed layout: what a search that found nothing has to say.
    searchHints_ = new SearchHints(*data1, statusBar());
    statusBar()->addWidget(searchHints_, 1);
    statusBar()->setSizeGripEnabled(false);
    wordSearch_->setHints(searchHints_);
    // Find in text: a window of its own, made now so that it is translated
    // with this one; a pick shows every entry again and goes to the one picked.
    fullText_ = new FullTextWindow(*data1, this);
    connect(fullText_, &FullTextWindow::picked, this, [this, data1](dictionary::Bookmark bookmark) {
        txtUniversal_->setText(QString());
        txtCzech_->setText(QString());
        if (data1->setBookmark(bookmark))
            return;
        // The lists show the entry in its place, highlighted, not the top of
        // the dictionary.
        const QModelIndex line = universalModel_->index(data1->position(), 0);
        dblUniversal_->setCurrentIndex(line);
        dblUniversal_->scrollTo(line, QAbstractItemView::PositionAtCenter);
    });
    // Results of the dictionary before a switch name entries of another file.
    connect(session_, &dictionary::DictionarySession::switched, fullText_, &FullTextWindow::searchAgain);
    speaker_ = new WordSpeaker(services_, this);
    navigation_ = std::make_unique<RecordNavigation>(*data1, cmdPrevious_, cmdNext_);
    connect(data1, &dictionary::RecordCursor::busyChanged, this, [this](bool busy) { lblBusy_->setVisible(busy); });
}

void MainWindow::markFocus(QWidget* client)
{
    // Text boxes and lists draw their focus frame with a style of their own;
    // buttons carry the focus rule in their style sheets.
    for (QWidget* w : client->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractItemView*>(w))
            look::useFocusFrame(w);
    }
}

dictionary::RecordCursor& MainWindow::data1() const { return session_->mainCursor(); }

void MainWindow::speakCommand()
{
    using dictionary::Field;
    dictionary::RecordCursor& cursor = data1();
    if (!cursor.hasCurrentRow())
        return;
    const int row = cursor.position();
    speaker_->speak(cursor.text(row, Field::Universal), cursor.foreignLanguage(), cursor.text(row, Field::Czech));
}

void MainWindow::showMissingDictionary(const QString& code)
{
    const QString text = QLatin1Char('[') + dictionary::dictionaryFileLabel(code) + QLatin1Char(']') + QChar(13)
                         + lblErr1_->text() + QChar(13) + lblErr2_->text();
    services_.messages->show(text, QString(), platform::MessageIcon::Warning, platform::MessageButtons::Ok);
}

void MainWindow::showUnopenableDictionary(const QString& code, const QString& description)
{
    const QString text = QLatin1Char('[') + dictionary::dictionaryFileLabel(code) + QLatin1Char(']') + QChar(13)
                         + description;
    services_.messages->show(text, QString(), platform::MessageIcon::Error, platform::MessageButtons::Ok);
}

void MainWindow::switchDictionary(int row)
{
    // Selecting the option button in showDictionary raises no Click; a
    // press on a button has selected it before its Click comes here: nothing
    // on screen names the new dictionary until the session has opened it in
    // both cursors, and after a failure the window goes on naming the
    // dictionary still open (the one the settings written at exit name).
    if (switching_)
        return;
    switching_ = true;
    const int before = session_->row();
    obLang_->restore(before >= 0 ? before : obLang_->selectedIndex());
    session_->switchTo(row);
    switching_ = false;
}

void MainWindow::showDictionary(int row)
{
    const auto at = static_cast<std::size_t>(row);
    state_.currentDictionary = session_->code();
    notDatabase();
    menuEntry(kDictionaryEntries[at])->setChecked(true);
    // At start the button selected at design time keeps the headings the
    // translation gave.
    if (starting_ && obLang_->selectedIndex() == row)
        return;
    obLang_->restore(row);
    lblUniL1_->setText(obLang_->button(row)->text() + QLatin1Char(':'));
    lblUniL2_->setText(lblUniL1_->text());
    lang::nameControls(this); // the foreign headings name their boxes
}

bool MainWindow::openDictionaryAtStart()
{
    // 5-6: both cursors on the file of the setting's dictionary, which is
    // then named as the one open; a file that is missing or cannot be read
    // ends the program (one held by another program is read when it is free).
    starting_ = true;
    const bool opened = session_->openAtStart(state_.currentDictionary);
    starting_ = false;
    if (!opened) {
        services_.end->end(platform::kExitMissingFile);
        return false;
    }
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    settings::writeSettings(services_.dataFolder, state_.currentLanguage, state_.currentDictionary,
                            WindowScale::instance().percent());
    event->accept();
    services_.end->end(0);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        txtUniversal_->setFocus();
        // Once the window system has framed and placed it: wholly on its
        // screen, the hints line too, at any scale (a window manager may
        // place it a moment after it is shown).
        QTimer::singleShot(0, this, [this] { fitOnScreen(this); });
        QTimer::singleShot(500, this, [this] { fitOnScreen(this); });
    }
}

void MainWindow::editCommand()
{
    // 1. The editor, made now (its load checks the interface language).
    EditorWindow* editor = editorHost_->window();
    if (!editor)
        return; // its language check has ended the program
    // 2. Both cursors on the current file again (a missing file is told, and
    // the steps go on); the editor names the foreign language.
    session_->reopen();
    editor->lblUni()->setText(lblUniL1_->text());
    lang::nameControls(editor);
    // 3.
    editorHost_->showModal();
}

void MainWindow::aboutCommand()
{
    // Made for this showing and destroyed when it closes.
    AboutWindow window(services_, translator_, this);
    if (!window.load())
        return;
    window.exec();
}

} // namespace ui
