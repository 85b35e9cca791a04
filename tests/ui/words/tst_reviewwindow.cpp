// The review as the user meets it (Words > Review, Ctrl+R): the entries of a
// list that are due, one at a time; a typed answer judged without accents, or
// the answer shown; the grades storing the schedule, one forgotten asked once
// more; both directions; F5 speaking the foreign word; the number due in the
// main window and the window; the next day's round.

#include "DictionaryFixture.h"
#include "FakeServices.h"

#include "lang/TextTable.h"
#include "lang/Translator.h"
#include "ui/main/MainWindow.h"
#include "ui/words/ReviewWindow.h"
#include "ui/words/WordsMenu.h"
#include "userdata/Review.h"
#include "userdata/UserDatabase.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const std::vector<fixture::Entry> kEnglish = {{"dog", "pes", {}}, {"house", "dům", "haus"}, {"tree", "strom", {}}};

struct Fixture {
    Fixture()
    {
        app.copyLanguageFile(QStringLiteral("English"));
        app.state.currentLanguage = QStringLiteral("English");
        app.writeFile(QStringLiteral("Quorvi.ini"), "[Application]\r\nDatabase=EnCz\r\n");
        QDir(app.dir.path()).mkpath(QStringLiteral("data"));
        fixture::makeDictionary(app.path(QStringLiteral("data/EnCz.mdb")).toStdString(), kEnglish);
        window = std::make_unique<ui::MainWindow>(app.services, app.state, translator);
        loaded = window->load();
        window->words().database().setClock([this] { return now; });
        for (const char* word : {"dog", "house"}) {
            window->txtUniversal()->setText(QLatin1String(word));
            window->words().addCurrent();
        }
    }
    ui::words::ReviewWindow& review() const { return window->words().reviewWindow(); }

    fakes::TestApp app;
    lang::Translator translator{app.services, app.state};
    std::unique_ptr<ui::MainWindow> window;
    bool loaded = false;
    qint64 now = 1'700'000'000;
};

} // namespace

class ReviewWindowTest : public QObject {
    Q_OBJECT
private slots:
    void roundOfTheDay()
    {
        Fixture f;
        QVERIFY(f.loaded);
        // The main window tells how many are due.
        QLabel* mainDue = f.window->words().dueLabel();
        QCOMPARE(mainDue->text(), QStringLiteral("Due for review: 2"));

        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        auto* entry = f.window->findChild<QAction*>(QStringLiteral("mWreview"));
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
        for (QAction* other : f.window->findChildren<QAction*>()) {
            if (other != entry && other->parent() != &f.review())
                QVERIFY2(!other->shortcuts().contains(entry->shortcut()), qPrintable(other->objectName()));
        }
        QTest::keyClick(f.window->txtUniversal(), Qt::Key_R, Qt::ControlModifier);
        ui::words::ReviewWindow& r = f.review();
        QTRY_VERIFY(r.isVisible());
        QCOMPARE(r.listBox()->currentText(), QStringLiteral("My words"));
        QCOMPARE(r.dueLabel()->text(), QStringLiteral("Due for review: 2"));
        QCOMPARE(r.question()->text(), QStringLiteral("dog"));
        QVERIFY(!r.button("cmdGood")->isEnabled());

        // Typed without accents... wrong first: the answer is shown.
        QTest::keyClicks(r.answerBox(), QStringLiteral("kocka"));
        QTest::keyClick(r.answerBox(), Qt::Key_Return);
        QCOMPARE(r.judged()->text(), QStringLiteral("Not quite. The answer: pes"));
        QCOMPARE(r.answer()->text(), QStringLiteral("pes"));
        QVERIFY(r.button("cmdGood")->isEnabled());
        QTest::mouseClick(r.button("cmdGood"), Qt::LeftButton);

        QCOMPARE(r.question()->text(), QStringLiteral("house"));
        QTest::keyClicks(r.answerBox(), QStringLiteral("dum"));
        QTest::keyClick(r.answerBox(), Qt::Key_Return);
        QCOMPARE(r.judged()->text(), QStringLiteral("Right."));
        QCOMPARE(r.answer()->text(), QStringLiteral("dům\nhaus"));
        // Forgotten all the same: asked once more.
        QTest::mouseClick(r.button("cmdAgain"), Qt::LeftButton);
        QCOMPARE(r.question()->text(), QStringLiteral("house"));
        QTest::mouseClick(r.button("cmdReveal"), Qt::LeftButton);
        QTest::mouseClick(r.button("cmdEasy"), Qt::LeftButton);
        QCOMPARE(r.question()->text(), QStringLiteral("Nothing in this list is due for review."));
        QVERIFY(!r.button("cmdReveal")->isEnabled());
        QCOMPARE(r.dueLabel()->text(), QStringLiteral("Due for review: 0"));
        QVERIFY(mainDue->isHidden());

        userdata::Review review(f.window->words().database());
        const auto dog = review.schedule({QStringLiteral("EnCz"), QStringLiteral("dog"), QStringLiteral("pes"), QString()});
        QVERIFY(dog);
        QCOMPARE(dog->intervalDays, 1);
        QCOMPARE(dog->due, f.now + userdata::kDay);

        // The next day both are due again.
        f.now += userdata::kDay;
        r.start();
        QCOMPARE(r.remaining(), 2);
        f.window->words().showDueCount();
        QCOMPARE(mainDue->text(), QStringLiteral("Due for review: 2"));
    }

    void czechToForeignAndSpeech()
    {
        Fixture f;
        QVERIFY(f.loaded);
        ui::words::ReviewWindow& r = f.review();
        r.open();
        r.directionBox()->setCurrentIndex(1);
        r.start();
        QCOMPARE(r.question()->text(), QStringLiteral("pes"));
        // F5 would tell the answer: nothing until it is shown.
        r.speak();
        QVERIFY(f.app.speech.said.empty());
        r.answerBox()->setText(QStringLiteral("DOG "));
        r.check();
        QCOMPARE(r.judged()->text(), QStringLiteral("Right."));
        // F5, as the window's own key.
        QAction* hear = nullptr;
        for (QAction* a : r.actions()) {
            if (a->shortcut() == QKeySequence(Qt::Key_F5))
                hear = a;
        }
        QVERIFY(hear);
        hear->trigger();
        QTRY_COMPARE(f.app.speech.said.size(), std::size_t(1));
        QCOMPARE(f.app.speech.said[0], std::make_pair(QStringLiteral("dog"), QStringLiteral("en")));
    }
};

QTEST_MAIN(ReviewWindowTest)
#include "tst_reviewwindow.moc"
