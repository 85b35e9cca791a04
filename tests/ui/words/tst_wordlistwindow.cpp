// Word lists as the user meets them: Ctrl+D and the star button keep the
// current entry in "My words" (named in the interface language), the Word
// lists window shows a list with the entries since changed or removed in
// the dictionary marked, and an entry survives an edit and a rebuild of its
// dictionary; removing, moving, renaming and deleting lists; a click shows
// the entry in the main window.

#include "DictionaryFixture.h"
#include "FakeServices.h"

#include "dictionary/session/DictionarySession.h"
#include "lang/TextTable.h"
#include "lang/Translator.h"
#include "ui/main/MainWindow.h"
#include "ui/words/ListEntriesModel.h"
#include "ui/words/WordListWindow.h"
#include "ui/words/WordsMenu.h"
#include "userdata/WordLists.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>

namespace {

using ui::words::ListEntriesModel;

const std::vector<fixture::Entry> kEnglish = {
    {"dog", "pes", {}}, {"house", "dům", "haus"}, {"second", "druhý", "note"}, {"tree", "strom", {}}};

// Each test builds its own application folder: English and Czech interface files, an ini naming
// EnCz as the database, and the dictionary in data/EnCz.mdb, and only then a main window that
// loads them; loaded keeps the result of that load, and every test checks it before anything else.
struct Fixture {
    Fixture()
    {
        app.copyLanguageFile(QStringLiteral("English"));
        // Czech is copied as well so that myWordsInTheInterfaceLanguage can switch to it, while
        // English stays the language the window starts in.
        app.copyLanguageFile(QStringLiteral("Czech"));
        app.state.currentLanguage = QStringLiteral("English");
        app.writeFile(QStringLiteral("Quorvi.ini"), "[Application]\r\nDatabase=EnCz\r\n");
        QDir(app.dir.path()).mkpath(QStringLiteral("data"));
        // The dictionary is written before the window is made, because load reads it.
        makeEnglish(kEnglish);
        window = std::make_unique<ui::MainWindow>(app.services, app.state, translator);
        loaded = window->load();
    }
    // The old file is removed before a new one is written from the entries given; the tests then
    // call reload on the list window to see the rebuilt dictionary.
    void makeEnglish(const std::vector<fixture::Entry>& entries)
    {
        const QString path = app.path(QStringLiteral("data/EnCz.mdb"));
        QFile::remove(path);
        fixture::makeDictionary(path.toStdString(), entries);
    }
    ui::words::WordsMenu& words() const { return window->words(); }
    ui::words::WordListWindow& listWindow() const { return words().listWindow(); }
    // Each row of the list shown: foreign word, and "!" when marked.
    QStringList shown() const
    {
        // One string per row, e.g. "house!" once house has been kept and then changed in the
        // dictionary; only whether the Mark text is empty counts here, and the text itself is
        // checked in survivesEditAndRebuild.
        QStringList rows;
        const ListEntriesModel& model = listWindow().model();
        for (int r = 0; r < model.rowCount(); ++r)
            rows.append(model.index(r, ListEntriesModel::Foreign).data().toString()
                        + (model.index(r, ListEntriesModel::Mark).data().toString().isEmpty() ? QString() : QStringLiteral("!")));
        return rows;
    }
    // Typing into the universal box is how the tests move to an entry; addCurrent, Ctrl+D and the
    // star then keep whatever entry that text brings up, e.g. "hou" gives house and "tr" gives
    // tree.
    void goTo(const QString& word)
    {
        window->txtUniversal()->setText(word);
    }

    fakes::TestApp app;
    lang::Translator translator{app.services, app.state};
    std::unique_ptr<ui::MainWindow> window;
    bool loaded = false;
};

} // namespace

class WordListWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Ctrl+D must belong to one action only: Qt treats a shortcut held by two actions as ambiguous
    // and triggers neither.
    void addKeyAndButton()
    {
        Fixture f;
        QVERIFY(f.loaded);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        auto* add = f.window->findChild<QAction*>(QStringLiteral("mWadd"));
        QCOMPARE(add->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
        // Every other action of the main window is checked, and its objectName is printed on
        // failure to name the clash.
        for (QAction* other : f.window->findChildren<QAction*>()) {
            if (other != add)
                QVERIFY2(!other->shortcuts().contains(add->shortcut()), qPrintable(other->objectName()));
        }
        f.goTo(QStringLiteral("hou"));
        QTest::keyClick(f.window->txtUniversal(), Qt::Key_D, Qt::ControlModifier);
        f.goTo(QStringLiteral("tr"));
        QAbstractButton* star = f.words().addButton();
        QVERIFY(star && star->isVisible());
        QCOMPARE(star->toolTip(), QStringLiteral("Add the entry to My words"));
        QTest::mouseClick(star, Qt::LeftButton);
        // The second click on tree adds no second list and no second row: one list remains,
        // holding house and tree once each.
        QTest::mouseClick(star, Qt::LeftButton); // once a list
        const auto lists = f.words().lists().lists();
        QCOMPARE(lists.size(), std::size_t(1));
        QCOMPARE(lists[0].name, QStringLiteral("My words"));
        f.listWindow().open();
        QCOMPARE(f.shown(), (QStringList{QStringLiteral("house"), QStringLiteral("tree")}));
        // Row 0 is house, kept with its note haus.
        QCOMPARE(f.listWindow().model().index(0, ListEntriesModel::Note).data().toString(), QStringLiteral("haus"));
    }

    void myWordsInTheInterfaceLanguage()
    {
        Fixture f;
        QVERIFY(f.loaded);
        f.window->languageCommand(0); // Czech
        QCOMPARE(f.words().addButton()->toolTip(), QStringLiteral("Přidat heslo do Mých slovíček"));
        QCOMPARE(f.listWindow().windowTitle(), QStringLiteral("Seznamy slovíček"));
        f.goTo(QStringLiteral("dog"));
        // The list does not exist until this first add, so it is named in the interface language
        // of that moment.
        QVERIFY(f.words().addCurrent());
        QCOMPARE(f.words().lists().lists().at(0).name, QStringLiteral("Moje slovíčka"));
    }

    // Kept by its texts: a rebuild that gives every entry another place
    // keeps it unmarked; an edit of its Czech word marks it, and it stays.
    void survivesEditAndRebuild()
    {
        Fixture f;
        QVERIFY(f.loaded);
        for (const char* word : {"dog", "house", "tree"}) {
            f.goTo(QLatin1String(word));
            QVERIFY(f.words().addCurrent());
        }
        f.listWindow().open();
        QCOMPARE(f.shown(), (QStringList{QStringLiteral("dog"), QStringLiteral("house"), QStringLiteral("tree")}));

        // Rebuilt, in another order and with one more entry: other places.
        f.makeEnglish({{"tree", "strom", {}}, {"apple", "jablko", {}}, {"second", "druhý", "note"},
                       {"house", "dům", "haus"}, {"dog", "pes", {}}});
        // Every entry has another place in the rebuilt file, yet none is marked, since entries are
        // matched by their texts.
        f.listWindow().reload();
        QCOMPARE(f.shown(), (QStringList{QStringLiteral("dog"), QStringLiteral("house"), QStringLiteral("tree")}));

        // Edited: house's note changed, tree removed.
        f.makeEnglish({{"apple", "jablko", {}}, {"dog", "pes", {}}, {"house", "dům", "das Haus"}});
        f.listWindow().reload();
        // dog is unchanged and stays plain; house, with another note, and tree, no longer in the
        // dictionary, are marked but stay in the list.
        QCOMPARE(f.shown(), (QStringList{QStringLiteral("dog"), QStringLiteral("house!"), QStringLiteral("tree!")}));
        // For a marked row the Mark column holds the explanation the user sees.
        QCOMPARE(f.listWindow().model().index(1, ListEntriesModel::Mark).data().toString(),
                 QStringLiteral("changed or removed in the dictionary"));
        // Still what it was when kept.
        QCOMPARE(f.listWindow().model().index(1, ListEntriesModel::Note).data().toString(), QStringLiteral("haus"));
    }

    void removeMoveRenameDelete()
    {
        Fixture f;
        QVERIFY(f.loaded);
        for (const char* word : {"dog", "house", "tree"}) {
            f.goTo(QLatin1String(word));
            QVERIFY(f.words().addCurrent());
        }
        ui::words::WordListWindow& w = f.listWindow();
        w.open();
        // Opening shows My words, the one list so far.
        const qint64 mine = w.shownList();
        // A new list by the name typed.
        w.nameBox()->setText(QStringLiteral("Trees"));
        // The new list is made from the name in nameBox and shown at once, empty.
        QTest::mouseClick(w.button("cmdListNew"), Qt::LeftButton);
        const qint64 trees = w.shownList();
        QVERIFY(trees != mine);
        QVERIFY(f.shown().isEmpty());
        w.showList(mine);
        // With My words shown, the only other list, Trees, is offered as the target of a move.
        QCOMPARE(w.moveToBox()->currentText(), QStringLiteral("Trees"));

        // Move tree to Trees; remove dog.
        w.view()->setCurrentIndex(w.model().index(2, 0));
        // Row 2 is tree, since rows keep the order of adding: dog, house, tree.
        QTest::mouseClick(w.button("cmdListMove"), Qt::LeftButton);
        QCOMPARE(f.shown(), (QStringList{QStringLiteral("dog"), QStringLiteral("house")}));
        w.view()->setCurrentIndex(w.model().index(0, 0));
        // After the move, row 0 is dog.
        QTest::mouseClick(w.button("cmdListRemove"), Qt::LeftButton);
        QCOMPARE(f.shown(), QStringList{QStringLiteral("house")});
        w.showList(trees);
        QCOMPARE(f.shown(), QStringList{QStringLiteral("tree")});

        // Rename.
        w.nameBox()->setText(QStringLiteral("Plants"));
        QTest::mouseClick(w.button("cmdListRename"), Qt::LeftButton);
        QCOMPARE(f.words().lists().list(trees)->name, QStringLiteral("Plants"));
        // The list box shows the name with its number of entries in brackets.
        QCOMPARE(w.listBox()->currentText(), QStringLiteral("Plants (1)"));

        // Delete asks first.
        f.app.messages.answers = {platform::kAnswerNo};
        QTest::mouseClick(w.button("cmdListDelete"), Qt::LeftButton);
        QCOMPARE(f.app.messages.shown.back().text, QStringLiteral("Delete the list \"Plants\" with its entries?"));
        QCOMPARE(f.words().lists().lists().size(), std::size_t(2));
        f.app.messages.answers = {platform::kAnswerYes};
        QTest::mouseClick(w.button("cmdListDelete"), Qt::LeftButton);
        QCOMPARE(f.words().lists().lists().size(), std::size_t(1));
        QCOMPARE(w.shownList(), mine);
    }

    // Anki's text format with the sound files beside it (where espeak-ng is
    // installed), and CSV; a file that cannot be written is told.
    void exportAnkiAndCsv()
    {
        Fixture f;
        QVERIFY(f.loaded);
        for (const char* word : {"dog", "house"}) {
            f.goTo(QLatin1String(word));
            QVERIFY(f.words().addCurrent());
        }
        ui::words::WordListWindow& w = f.listWindow();
        w.open();
        const QString anki = f.app.path(QStringLiteral("out/My words.txt"));
        QDir().mkpath(f.app.path(QStringLiteral("out")));
        // true asks for Anki's text format, false below for CSV.
        QVERIFY(w.exportList(anki, true));
        QFile file(anki);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.mid(0, 5), (QList<QByteArray>{"#separator:tab", "#html:true", "#deck:My words",
                                                      "#notetype:Basic", "#tags:lexara EnCz"}));
        // Five header lines, one line for each of the two entries, and the empty piece after the
        // last newline make eight.
        QCOMPARE(lines.size(), 8);
        // The sound is written only when espeak-ng is found on the path, so the test accepts the
        // first line either way.
        const bool speech = !QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty();
        if (speech) {
            QVERIFY2(lines[5].startsWith("dog [sound:lexara-EnCz-"), lines[5].constData());
            // The file name is what lies between the first ':' and the following ']', as in
            // "[sound:NAME]".
            const QString sound = QString::fromUtf8(lines[5].mid(lines[5].indexOf(":") + 1)).section(u']', 0, 0);
            // The sound files go into a folder beside the text file, named after it with .media.
            QFile wav(f.app.path(QStringLiteral("out/My words.media/") + sound));
            QVERIFY2(wav.open(QIODevice::ReadOnly), qPrintable(wav.fileName()));
            // Every WAV file starts with the four bytes RIFF.
            QCOMPARE(wav.read(4), QByteArray("RIFF"));
            QVERIFY(f.app.messages.shown.back().text.contains(QLatin1String("collection.media")));
        } else {
            QCOMPARE(lines[5], QByteArray("dog\tpes"));
        }
        // The back of the card: the Czech word, then the note in italics after a line break.
        QCOMPARE(QString::fromUtf8(lines[6]).section(u'\t', 1), QStringLiteral("dům<br><i>haus</i>"));

        const QString csv = f.app.path(QStringLiteral("out/list.csv"));
        QVERIFY(w.exportList(csv, false));
        QFile csvFile(csv);
        QVERIFY(csvFile.open(QIODevice::ReadOnly));
        // CRLF line ends, a header row, an empty field for dog's missing note, and the dictionary
        // last.
        QCOMPARE(csvFile.readAll(), QStringLiteral("foreign,czech,note,dictionary\r\ndog,pes,,EnCz\r\nhouse,dům,haus,EnCz\r\n").toUtf8());
        QCOMPARE(f.app.messages.shown.back().text, QStringLiteral("The list is written to %1.").arg(csv));

        // The folder does not exist, so exportList returns false and tells the user.
        QVERIFY(!w.exportList(f.app.path(QStringLiteral("no/such/folder/x.csv")), false));
        QVERIFY(f.app.messages.shown.back().text.startsWith(QLatin1String("The list could not be written to ")));
    }

    void clickShowsTheEntry()
    {
        Fixture f;
        QVERIFY(f.loaded);
        f.goTo(QStringLiteral("second"));
        QVERIFY(f.words().addCurrent());
        // The box is emptied so that the check below proves the click, not the earlier typing,
        // brought the entry back.
        f.goTo(QString());
        ui::words::WordListWindow& w = f.listWindow();
        w.open();
        // The click lands in the middle of row 0 on the viewport, where a user would click.
        QTest::mouseClick(w.view()->viewport(), Qt::LeftButton, {}, w.view()->visualRect(w.model().index(0, 0)).center());
        QCOMPARE(f.window->txtUniversal()->text(), QStringLiteral("second"));
        QCOMPARE(f.window->txtNote()->toPlainText(), QStringLiteral("note"));
    }
};

QTEST_MAIN(WordListWindowTest)
#include "tst_wordlistwindow.moc"
