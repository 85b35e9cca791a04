// Hear the word (Database menu, F5): the current entry's foreign word in its
// dictionary's language, then the Czech word in Czech, through the speech
// engine the window is given; with no engine or no voice, one message and
// nothing else.

#include "DictionaryFixture.h"
#include "FakeServices.h"

#include "dictionary/session/RecordCursor.h"
#include "lang/TextTable.h"
#include "lang/Translator.h"
#include "dictionary/session/DictionarySession.h"
#include "ui/main/MainWindow.h"

#include <QAction>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Said = std::vector<std::pair<QString, QString>>;

struct Fixture {
    explicit Fixture(const QString& code, const std::vector<fixture::Entry>& entries)
    {
        app.copyLanguageFile(QStringLiteral("English"));
        app.state.currentLanguage = QStringLiteral("English");
        app.writeFile(QStringLiteral("Quorvi.ini"), "[Application]\r\nDatabase=" + code.toLatin1() + "\r\n");
        QDir(app.dir.path()).mkpath(QStringLiteral("data"));
        fixture::makeDictionary(app.path(QStringLiteral("data/%1.mdb").arg(code)).toStdString(), entries);
        session = std::make_unique<dictionary::DictionarySession>(app.services.dataFolder);
        window = std::make_unique<ui::MainWindow>(app.services, app.state, translator, *session);
    }
    QAction* speak() const { return window->menuEntry(lang::ids::mDspeak); }
    // What the user sees: the current entry, the search boxes, the lists.
    QStringList screen() const
    {
        return {window->txtUni()->toPlainText(), window->txtCz()->toPlainText(), window->txtNote()->toPlainText(),
                window->txtUniversal()->text(), window->txtCzech()->text(),
                QString::number(window->dblUniversal()->model()->rowCount()),
                QString::number(window->dblUniversal()->currentIndex().row()),
                QString::number(window->data1().position())};
    }

    fakes::TestApp app;
    lang::Translator translator{app.services, app.state};
    std::unique_ptr<dictionary::DictionarySession> session;
    std::unique_ptr<ui::MainWindow> window;
};

const std::vector<fixture::Entry> kTwo = {{"first", "první", {}}, {"second", "druhý", "note"}};

} // namespace

class SpeakCommandTest : public QObject {
    Q_OBJECT
private slots:
    void menuEntry()
    {
        Fixture f(QStringLiteral("EnCz"), kTwo);
        QAction* entry = f.speak();
        QVERIFY(entry);
        QCOMPARE(entry->objectName(), QStringLiteral("mDspeak"));
        QCOMPARE(entry->text(), QStringLiteral("&Hear the word"));
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F5));
        QVERIFY(f.window->findChild<QMenu*>(QStringLiteral("mDatabase"))->actions().contains(entry));
        // No other entry of the window has its key (a window of its own, as
        // the review, may give F5 the same meaning there).
        for (QAction* other : f.window->findChildren<QAction*>()) {
            const auto* owner = qobject_cast<QWidget*>(other->parent());
            if (owner && owner->window() != f.window.get())
                continue;
            if (other != entry)
                QVERIFY2(!other->shortcuts().contains(entry->shortcut()), qPrintable(other->objectName()));
        }
    }

    // Universal: its headwords are Czech loanwords, so the Czech voice reads them.
    void speaksForeignThenCzech_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "EnCz" << "en";
        QTest::newRow("France") << "FrCz" << "fr";
        QTest::newRow("Germany") << "DeCz" << "de";
        QTest::newRow("Italy") << "ItCz" << "it";
        QTest::newRow("Spain") << "SpCz" << "es";
        QTest::newRow("Universal") << "UniCz" << "cs";
    }

    void speaksForeignThenCzech()
    {
        QFETCH(QString, code);
        QFETCH(QString, language);
        Fixture f(code, kTwo);
        QVERIFY(f.window->load());
        f.window->cmdNext()->click();
        const QStringList before = f.screen();
        f.speak()->trigger();
        QCOMPARE(f.app.speech.said, (Said{{"second", language}, {"druhý", "cs"}}));
        QCOMPARE(f.app.speech.requests, 1);
        QVERIFY(f.app.messages.shown.empty());
        QCOMPARE(f.screen(), before);
    }

    // F5 speaks wherever the focus is, also in a search box with text in it.
    void f5SpeaksFromASearchBox()
    {
        Fixture f(QStringLiteral("EnCz"), kTwo);
        QVERIFY(f.window->load());
        f.window->show();
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.window->txtUniversal()->setFocus();
        QTest::keyClicks(f.window->txtUniversal(), QStringLiteral("sec"));
        QTRY_COMPARE(f.window->txtUni()->toPlainText(), QStringLiteral("second"));
        QTest::keyClick(f.window->txtUniversal(), Qt::Key_F5);
        QCOMPARE(f.app.speech.said, (Said{{"second", "en"}, {"druhý", "cs"}}));
        QCOMPARE(f.window->txtUniversal()->text(), QStringLiteral("sec"));
    }

    // A blank word is left out; an entry with neither, or no entry at all,
    // speaks nothing and asks nothing (not even whether there is an engine).
    void blankWords_data()
    {
        QTest::addColumn<bool>("noRows");
        QTest::addColumn<QString>("universal");
        QTest::addColumn<QString>("czech");
        QTest::addColumn<bool>("engine");
        QTest::addColumn<int>("said");
        QTest::newRow("no Czech word") << false << "alone" << "" << true << 1;
        QTest::newRow("no foreign word") << false << "" << "sám" << true << 1;
        QTest::newRow("blank entry") << false << " " << "" << true << 0;
        QTest::newRow("blank entry, no engine") << false << "" << " " << false << 0;
        QTest::newRow("no entry, no engine") << true << "" << "" << false << 0;
    }

    void blankWords()
    {
        QFETCH(bool, noRows);
        QFETCH(QString, universal);
        QFETCH(QString, czech);
        QFETCH(bool, engine);
        QFETCH(int, said);
        std::vector<fixture::Entry> entries;
        if (!noRows)
            entries.push_back({universal.toStdString(), czech.toStdString(), {}});
        Fixture f(QStringLiteral("EnCz"), entries);
        QVERIFY(f.window->load());
        f.app.speech.engine = engine;
        f.speak()->trigger();
        QCOMPARE(int(f.app.speech.said.size()), said);
        QCOMPARE(f.app.speech.requests, said > 0 ? 1 : 0);
        if (said == 1)
            QCOMPARE(f.app.speech.said.front().first, universal.isEmpty() ? czech : universal);
        QVERIFY(f.app.messages.shown.empty());
    }

    // No engine, or no voice for one of the two languages: one message that
    // says which, nothing spoken, nothing stopped, the window as it was.
    void noEngineOrVoiceTellsOnce_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("engine");
        QTest::addColumn<QStringList>("voices");
        QTest::addColumn<QString>("message");
        const QString noEngine = lang::designText(lang::ids::lblNoSpeech);
        const QString noVoice = lang::designText(lang::ids::lblNoVoice);
        QTest::newRow("no engine") << "EnCz" << false << QStringList{"en", "cs"} << noEngine;
        QTest::newRow("no German voice") << "DeCz" << true << QStringList{"en", "cs"}
                                         << noVoice.arg(QStringLiteral("Deutsch (de)"));
        QTest::newRow("no Czech voice") << "EnCz" << true << QStringList{"en", "de"}
                                        << noVoice.arg(QStringLiteral("čeština (cs)"));
        QTest::newRow("no voice at all") << "UniCz" << true << QStringList{} << noVoice.arg(QStringLiteral("čeština (cs)"));
    }

    void noEngineOrVoiceTellsOnce()
    {
        QFETCH(QString, code);
        QFETCH(bool, engine);
        QFETCH(QStringList, voices);
        QFETCH(QString, message);
        Fixture f(code, kTwo);
        QVERIFY(f.window->load());
        f.app.speech.engine = engine;
        f.app.speech.voices = QSet<QString>(voices.begin(), voices.end());
        const QStringList before = f.screen();
        f.speak()->trigger();
        QCOMPARE(f.app.messages.shown.size(), std::size_t(1));
        QCOMPARE(f.app.messages.shown.front().text, message);
        QCOMPARE(f.app.messages.shown.front().buttons, platform::MessageButtons::Ok);
        QVERIFY(f.app.speech.said.empty());
        QCOMPARE(f.screen(), before);
    }

    // An engine that answers late: the message comes then, and not at all
    // once the window is gone.
    void lateFailure()
    {
        Fixture f(QStringLiteral("EnCz"), kTwo);
        QVERIFY(f.window->load());
        f.app.speech.later = true;
        f.speak()->trigger();
        QVERIFY(f.app.messages.shown.empty());
        QVERIFY(f.app.speech.pending);
        f.app.speech.pending(platform::SpeechFailure::NoEngine, QString());
        QCOMPARE(f.app.messages.shown.size(), std::size_t(1));
        QCOMPARE(f.app.messages.shown.front().text, lang::designText(lang::ids::lblNoSpeech));

        f.speak()->trigger();
        f.window.reset();
        f.app.speech.pending(platform::SpeechFailure::NoVoice, QStringLiteral("cs"));
        QCOMPARE(f.app.messages.shown.size(), std::size_t(1));
    }

    // The message is in the interface language.
    void messageIsTranslated()
    {
        Fixture f(QStringLiteral("EnCz"), kTwo);
        QVERIFY(f.app.copyLanguageFile(QStringLiteral("Czech")));
        f.app.state.currentLanguage = QStringLiteral("Czech");
        QVERIFY(f.window->load());
        f.app.speech.engine = false;
        f.speak()->trigger();
        QCOMPARE(f.app.messages.shown.size(), std::size_t(1));
        QVERIFY(f.app.messages.shown.front().text.startsWith(QStringLiteral("Slova nelze vyslovit")));
        QCOMPARE(f.speak()->text(), QStringLiteral("&Vyslovit slovo"));
    }

    // A window given no engine at all says so, as with an engine that fails.
    void noSpeechServiceTellsOnce()
    {
        Fixture f(QStringLiteral("EnCz"), kTwo);
        f.app.services.speech = nullptr;
        QVERIFY(f.window->load());
        f.speak()->trigger();
        QCOMPARE(f.app.messages.shown.size(), std::size_t(1));
        QCOMPARE(f.app.messages.shown.front().text, lang::designText(lang::ids::lblNoSpeech));
    }
};

QTEST_MAIN(SpeakCommandTest)
#include "tst_speakcommand.moc"
