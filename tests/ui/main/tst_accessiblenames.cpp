// What a screen reader hears: the accessible names, roles and states of every
// control that takes the focus in the main window, the record editor and the
// About window, read through Qt's accessibility interface, in English and in
// Czech, and after the texts they come from change.

#include "DictionaryFixture.h"
#include "FakeServices.h"

#include "lang/AccessibleNames.h"
#include "lang/TextTable.h"
#include "lang/Translator.h"
#include "ui/about/AboutWindow.h"
#include "ui/editor/EditorHost.h"
#include "ui/editor/EditorWindow.h"
#include "dictionary/session/DictionarySession.h"
#include "ui/main/MainWindow.h"
#include "ui/main/OptionGroup.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>

namespace {

struct Fixture {
    Fixture()
    {
        QVERIFY(app.copyLanguageFile(QStringLiteral("English")));
        QVERIFY(app.copyLanguageFile(QStringLiteral("Czech")));
        app.state.currentLanguage = QStringLiteral("English");
        app.writeFile(QStringLiteral("Quorvi.ini"), "[Application]\r\nDatabase=EnCz\r\n");
        QDir(app.dir.path()).mkpath(QStringLiteral("data"));
        fixture::makeDictionary(app.path(QStringLiteral("data/EnCz.mdb")).toStdString(),
                                {{"house", "dům", {}}, {"dog", "pes", {}}});
        session = std::make_unique<dictionary::DictionarySession>(app.services.dataFolder);
        window = std::make_unique<ui::MainWindow>(app.services, app.state, translator, *session);
    }

    // Runs the edit command (F2) and `inside` while the editor is on screen.
    void edit(const std::function<void(ui::EditorWindow&)>& inside)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ui::EditorWindow* e = window->editorHost().existing();
            QVERIFY(e && e->isVisible());
            ran = true;
            inside(*e);
            if (window->editorHost().existing())
                window->editorHost().existing()->close();
        });
        window->menuEntry(lang::ids::mDedit)->trigger();
        QVERIFY(ran);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    fakes::TestApp app;
    lang::Translator translator{app.services, app.state};
    std::unique_ptr<dictionary::DictionarySession> session;
    std::unique_ptr<ui::MainWindow> window;
};

QAccessibleInterface* accessible(QWidget* w)
{
    return QAccessible::queryAccessibleInterface(w);
}

QString accessibleName(QWidget* w)
{
    QAccessibleInterface* iface = accessible(w);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

// Every widget of `window` (not of windows it owns) that Tab or a click can
// give the focus to.
QList<QWidget*> focusable(QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !(w->focusPolicy() & Qt::TabFocus) || w->isHidden())
            continue;
        if (w->focusProxy())
            continue; // the focus goes on to another widget, checked itself
        out.append(w);
    }
    return out;
}

// The widget of that name in `window` itself (the editor, a child window of
// the main window, has controls of the same names).
template <typename T = QWidget>
T* control(QWidget* window, const QString& objectName)
{
    for (T* w : window->findChildren<T*>(objectName)) {
        if (w->window() == window)
            return w;
    }
    return nullptr;
}

// Every focusable control has a name; the names of the listed ones are
// exactly those given.
void checkNames(QWidget* window, const std::map<QString, QString>& expected)
{
    for (QWidget* w : focusable(window)) {
        const QString name = accessibleName(w);
        QVERIFY2(!name.trimmed().isEmpty(), qPrintable(QStringLiteral("%1 has no accessible name")
                                                            .arg(w->objectName().isEmpty()
                                                                     ? QString::fromLatin1(w->metaObject()->className())
                                                                     : w->objectName())));
    }
    for (const auto& [objectName, name] : expected) {
        QWidget* w = control(window, objectName);
        QVERIFY2(w, qPrintable(objectName));
        QCOMPARE(accessibleName(w), name);
    }
}

struct Language {
    QString name;
    int menuEntry; // the Language menu's row
    std::map<QString, QString> main, editor, about;
};

std::vector<Language> languages()
{
    const std::map<QString, QString> englishButtons = {
        {"cmdFirst", "To first record"}, {"cmdPrevious", "To previous record"},
        {"cmdNext", "To next record"},   {"cmdLast", "To the last a record"}};
    const std::map<QString, QString> czechButtons = {
        {"cmdFirst", "Na první záznam"}, {"cmdPrevious", "Na předchozí záznam"},
        {"cmdNext", "Na další záznam"},  {"cmdLast", "Na poslední záznam"}};
    Language english{"English", 1, {}, {}, {}};
    english.main = {{"txtUniversal", "Find: English"}, {"txtCzech", "Find: Czech"},
                    {"txtUni", "English"},             {"dblUniversal", "English"},
                    {"txtCz", "Czech"},                {"dblCzech", "Czech"},
                    {"txtNote", "The pronunciation a words in Czech or note"},
                    {"cmdEdit", "Edit records in database"},
                    {"obLang0", "English"},            {"obLang5", "Universal"}};
    english.editor = {{"txtFind", "What find"},   {"txtEn", "English"},
                      {"txtCz", "Czech"},         {"txtNote", "Note"},
                      {"cmdUni", "Words find on universal"}, {"cmdCz", "Words find on Czech"},
                      {"cmdAdd", "Add record"},   {"cmdRemove", "Remove record"},
                      {"cmdUpdate", "Update a database"}, {"cmdCancel", "Edit record cancel"},
                      {"cmdExit", "Close"}};
    english.about = {{"cmdExit", "Close"}};
    Language czech{"Czech", 0, {}, {}, {}};
    czech.main = {{"txtUniversal", "Hledat: Angličtina"}, {"txtCzech", "Hledat: Čeština"},
                  {"txtUni", "Angličtina"},             {"dblUniversal", "Angličtina"},
                  {"txtCz", "Čeština"},                 {"dblCzech", "Čeština"},
                  {"txtNote", "Výslovnost slov v češtině nebo poznámka"},
                  {"cmdEdit", "Upravit záznamy v databázi"},
                  {"obLang0", "Angličtina"},            {"obLang5", "Univerzální"}};
    czech.editor = {{"txtFind", "Co hledat"},  {"txtEn", "Angličtina"},
                    {"txtCz", "Čeština"},      {"txtNote", "Poznámka"},
                    {"cmdUni", "Hledat podle cizího slova"}, {"cmdCz", "Hledat podle českého slova"},
                    {"cmdAdd", "Přidat záznam"}, {"cmdRemove", "Odstranit záznam"},
                    {"cmdUpdate", "Uložit do databáze"}, {"cmdCancel", "Zrušit úpravy záznamu"},
                    {"cmdExit", "Zavřít"}};
    czech.about = {{"cmdExit", "Zavřít"}};
    for (const auto& [k, v] : englishButtons) {
        english.main[k] = v;
        english.editor[k] = v;
    }
    for (const auto& [k, v] : czechButtons) {
        czech.main[k] = v;
        czech.editor[k] = v;
    }
    return {english, czech};
}

} // namespace

class AccessibleNamesTest : public QObject {
    Q_OBJECT
private slots:
    void headingName_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        QTest::newRow("colon") << "English:" << "English";
        QTest::newRow("blanks") << "  Find: " << "Find";
        QTest::newRow("access key") << "&Note:" << "Note";
        QTest::newRow("ampersand") << "R&&D:" << "R&D";
        QTest::newRow("inner colon kept") << "a:b" << "a:b";
        QTest::newRow("only a colon") << ":" << "";
    }
    void headingName()
    {
        QFETCH(QString, label);
        QFETCH(QString, name);
        QCOMPARE(lang::headingName(label), name);
    }

    // Every window in both languages, the main window switched at run time
    // (English first, then Czech through the Language menu).
    void everyWindowInTwoLanguages()
    {
        Fixture f;
        QVERIFY(f.window->load());
        f.window->show();
        for (const Language& language : languages()) {
            f.window->languageCommand(language.menuEntry);
            QCOMPARE(f.app.state.currentLanguage, language.name);

            checkNames(f.window.get(), language.main);
            if (QTest::currentTestFailed())
                return;
            f.edit([&](ui::EditorWindow& e) { checkNames(&e, language.editor); });
            if (QTest::currentTestFailed())
                return;
            ui::AboutWindow about(f.app.services, f.translator, f.window.get());
            QVERIFY(about.load());
            about.show();
            checkNames(&about, language.about);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The headings are their boxes' buddies, so Alt with a heading's access
    // key reaches the box.
    void headingsAreBuddies()
    {
        Fixture f;
        QVERIFY(f.window->load());
        ui::MainWindow& w = *f.window;
        QVERIFY(w.lblUniL1()->buddy() == w.txtUniversal());
        QVERIFY(w.lblUniL2()->buddy() == w.txtUni());
        QVERIFY(control<QLabel>(&w, "Label2")->buddy() == w.txtCzech());
        QVERIFY(control<QLabel>(&w, "Label3")->buddy() == w.txtCz());
        QVERIFY(control<QLabel>(&w, "Label6")->buddy() == w.txtNote());
        f.edit([](ui::EditorWindow& e) {
            QVERIFY(control<QLabel>(&e, "Label3")->buddy() == e.txtFind());
            QVERIFY(e.lblUni()->buddy() == e.txtEn());
            QVERIFY(control<QLabel>(&e, "Label2")->buddy() == e.txtCz());
            QVERIFY(control<QLabel>(&e, "Label5")->buddy() == e.txtNote());
        });

        // A heading with an access key: Alt and the key put the focus in its box.
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        control<QLabel>(&w, "Label6")->setText(QStringLiteral("&Note:"));
        lang::nameControls(&w);
        QCOMPARE(accessibleName(w.txtNote()), QStringLiteral("Note"));
        w.txtUniversal()->setFocus();
        QTest::keyClick(&w, Qt::Key_N, Qt::AltModifier);
        QVERIFY(QApplication::focusWidget() == w.txtNote());
    }

    // The six dictionary buttons are one group of radio buttons of which the
    // selected one is checked; pressing one through the interface selects it.
    void dictionaryButtonsAreOneExclusiveGroup()
    {
        Fixture f;
        fixture::makeDictionary(f.app.path(QStringLiteral("data/DeCz.mdb")).toStdString(), {{"Haus", "dům", {}}});
        QVERIFY(f.window->load());
        ui::OptionGroup& group = f.window->obLang();
        QCOMPARE(group.count(), 6);
        const auto checked = [&group] {
            QString out;
            for (int i = 0; i < group.count(); ++i) {
                QAccessibleInterface* iface = accessible(group.button(i));
                if (iface->role() != QAccessible::RadioButton || !iface->state().checkable)
                    return QStringLiteral("button %1 is no radio button (role %2)").arg(i).arg(int(iface->role()));
                out += iface->state().checked ? u'1' : u'0';
            }
            return out;
        };
        QCOMPARE(checked(), QStringLiteral("100000"));
        QAccessibleInterface* german = accessible(group.button(2));
        QCOMPARE(german->text(QAccessible::Name), QStringLiteral("Germany"));
        QAccessibleActionInterface* action = german->actionInterface();
        QVERIFY(action);
        QVERIFY(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
        action->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(group.selectedIndex(), 2);
        QCOMPARE(checked(), QStringLiteral("001000"));
        QVERIFY(f.window->menuEntry(lang::ids::mFge)->isChecked());
    }

    // The foreign headings change with the dictionary, and the names with them.
    // The word lists are lists of words to a screen reader: one item for
    // each line, named by its word, none for the hidden row numbers; the
    // item of the current line has the focus, and a list filled again has
    // the new lines.
    void wordListsAreListsOfWords()
    {
        Fixture f;
        QVERIFY(f.window->load());
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        for (QAbstractItemView* view : {f.window->dblUniversal(), f.window->dblCzech()}) {
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
            QVERIFY(list);
            QCOMPARE(list->role(), QAccessible::List);
            QCOMPARE(list->childCount(), 2);
            const QStringList words = view == f.window->dblUniversal() ? QStringList{"dog", "house"}
                                                                        : QStringList{"pes", "dům"};
            for (int i = 0; i < list->childCount(); ++i) {
                QAccessibleInterface* line = list->child(i);
                QVERIFY(line);
                QCOMPARE(line->role(), QAccessible::ListItem);
                QCOMPARE(line->text(QAccessible::Name), words[i]);
                QCOMPARE(list->indexOfChild(line), i);
                QCOMPARE(line->parent()->object(), view);
            }
            view->setFocus();
            view->setCurrentIndex(view->model()->index(1, 0));
            QVERIFY(list->focusChild());
            QCOMPARE(list->focusChild()->text(QAccessible::Name), words[1]);
            QVERIFY(list->focusChild()->state().focused);
        }
        // Filled again by a search: the lines of the new result.
        f.window->txtUniversal()->setText(QStringLiteral("ho"));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.window->dblUniversal());
        QCOMPARE(list->childCount(), 1);
        QCOMPARE(list->child(0)->text(QAccessible::Name), QString("house"));
        QVERIFY(!list->child(1));
    }

    void namesFollowTheDictionary()
    {
        Fixture f;
        fixture::makeDictionary(f.app.path(QStringLiteral("data/FrCz.mdb")).toStdString(), {{"maison", "dům", {}}});
        QVERIFY(f.window->load());
        f.window->obLang().button(1)->click(); // France
        QCOMPARE(f.window->lblUniL1()->text(), QStringLiteral("France:"));
        QCOMPARE(accessibleName(f.window->txtUniversal()), QStringLiteral("Find: France"));
        QCOMPARE(accessibleName(f.window->dblUniversal()), QStringLiteral("France"));
        f.edit([](ui::EditorWindow& e) { QCOMPARE(accessibleName(e.txtEn()), QStringLiteral("France")); });
    }
};

QTEST_MAIN(AccessibleNamesTest)
#include "tst_accessiblenames.moc"
