// The size of the windows as a whole (Ctrl+Plus, Ctrl+Minus, Ctrl+0, the
// View menu): places, fonts, icons and pictures at the scale, kept in the
// settings at exit; and the focus mark of every control.

#include "DictionaryFixture.h"
#include "FakeServices.h"
#include "lang/TextTable.h"
#include "lang/Translator.h"
#include "platform/Twips.h"
#include "ui/common/WindowScale.h"
#include "ui/editor/EditorHost.h"
#include "ui/editor/EditorWindow.h"
#include "ui/main/ClickableImage.h"
#include "dictionary/session/DictionarySession.h"
#include "ui/main/FullTextWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/main/OptionGroup.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QApplication>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <cmath>

namespace {

struct Fixture {
    // percent: the scale read from the settings at start, before any window.
    explicit Fixture(int percent = ui::WindowScale::kNormal)
    {
        // The scale is a single shared instance, so it is first put back to normal and then set: a
        // test starts at the requested percent whatever an earlier test left behind, and before
        // the window is built, as when the settings are read at start.
        ui::WindowScale::instance().normal();
        ui::WindowScale::instance().setPercent(percent);
        app.copyLanguageFile(QStringLiteral("English"));
        app.state.currentLanguage = QStringLiteral("English");
        // A small dictionary for the window to open at start.
        QDir(app.dir.path()).mkpath(QStringLiteral("data"));
        // One entry is enough for load() to open a dictionary; the window reads the data folder
        // through the session made next.
        fixture::makeDictionary(app.path(QStringLiteral("data/EnCz.mdb")).toStdString(), {{"house", "dům", {}}});
        session = std::make_unique<dictionary::DictionarySession>(app.services.dataFolder);
        window = std::make_unique<ui::MainWindow>(app.services, app.state, translator, *session);
    }
    // Resetting here keeps a scale set by one test from reaching the fixture of the next;
    // restartGivesTheLayoutOfTheKeys relies on this when its first fixture goes out of scope.
    ~Fixture() { ui::WindowScale::instance().normal(); }
    // Keys and focus reach the window only once it is active, so the tests that press keys or move
    // the focus call this first and check its result.
    bool showActive() const
    {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }
    QWidget* client() const { return window->centralWidget(); }

    fakes::TestApp app;
    lang::Translator translator{app.services, app.state};
    std::unique_ptr<dictionary::DictionarySession> session;
    std::unique_ptr<ui::MainWindow> window;
};

// Rounds half away from zero through std::lround: 3 at 150 % is 4.5 and gives 5, and 427 at 150 %
// is 640.5 and gives 641.
int scaled(int value, int percent)
{
    return int(std::lround(value * percent / 100.0));
}

// Each of the four values is scaled on its own, not the edges: x 3 and width 3 at 150 % become 5
// and 5, ending at 10 where the scaled right edge alone would be 9; the window is expected to
// scale the same way.
QRect scaled(QRect r, int percent)
{
    return QRect(scaled(r.x(), percent), scaled(r.y(), percent), scaled(r.width(), percent),
                 scaled(r.height(), percent));
}

// The pixels of a control's outermost frame (its first row and column).
int blackOnTheFrame(QWidget* w)
{
    // Only the first row and first column are read, so the corner pixel counts twice; a pixel with
    // a grey level under 40 counts as black, and the callers compare counts, never a fixed total.
    const QImage image = w->grab().toImage();
    int black = 0;
    for (int x = 0; x < image.width(); ++x)
        black += qGray(image.pixel(x, 0)) < 40;
    for (int y = 0; y < image.height(); ++y)
        black += qGray(image.pixel(0, y)) < 40;
    return black;
}

// Every named control of a window (not of the windows it owns): place,
// size (unless left out: a window laid out by a layout places its controls
// when the window system asks), font and icon, one line each.
QStringList layoutOf(QWidget* window, bool places = true)
{
    // The first line always holds the window's size, even when places are left out; callers that
    // compare only fonts remove it.
    QStringList lines{QStringLiteral("window %1x%2").arg(window->width()).arg(window->height())};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Controls without a name and Qt's internal "qt_" children are skipped, as are those whose
        // top-level window is another one, such as the editor owned by the main window.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) || w->window() != window)
            continue;
        const QRect g = w->geometry();
        QString line = places ? QStringLiteral("%1 %2,%3 %4x%5 %6pt")
                                    .arg(w->objectName())
                                    .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                                    .arg(w->font().pointSizeF())
                              : QStringLiteral("%1 %2pt").arg(w->objectName()).arg(w->font().pointSizeF());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            line += QStringLiteral(" icon %1x%2").arg(button->iconSize().width()).arg(button->iconSize().height());
        lines << line;
    }
    // Sorted by name, so two layouts compare line by line whatever order findChildren returns.
    lines.sort();
    return lines;
}

} // namespace

class WindowScaleTest : public QObject {
    Q_OBJECT

private slots:
    void keysScaleTheWholeWindow_data()
    {
        // Each character is one Ctrl key; any character other than + or - is sent as Ctrl+0.
        QTest::addColumn<QString>("keys"); // + - 0
        QTest::addColumn<int>("percent");
        QTest::newRow("none") << "" << 100;
        QTest::newRow("one step") << "+" << 125;
        // One step is 25 %: two presses go 100, 125, 150.
        QTest::newRow("twice: 150 %") << "++" << 150;
        // Six presses would reach 250 %, but the scale stops at 200 %.
        QTest::newRow("largest is 200 %") << "++++++" << 200;
        // Three presses reach 175 %, and the minus brings it back to 150 %.
        QTest::newRow("smaller") << "+++-" << 150;
        // 125 %, then 100 %, and the second minus leaves 100 % since nothing is smaller.
        QTest::newRow("smallest is 100 %") << "+--" << 100;
        QTest::newRow("Ctrl+0") << "+++0" << 100;
    }
    void keysScaleTheWholeWindow()
    {
        QFETCH(QString, keys);
        QFETCH(int, percent);
        Fixture f;
        QVERIFY(f.window->load());
        QVERIFY(f.showActive());
        f.window->txtUniversal()->setFocus(); // the keys reach the window from a text box too
        const QSize clientBefore = f.client()->size();
        for (const QChar c : keys) {
            // The keys go to the search box, so an empty box afterwards shows that the window took
            // them as commands and no character was typed.
            const Qt::Key key = c == u'+' ? Qt::Key_Plus : c == u'-' ? Qt::Key_Minus : Qt::Key_0;
            QTest::keyClick(f.window->txtUniversal(), key, Qt::ControlModifier);
        }
        QCOMPARE(ui::WindowScale::instance().percent(), percent);
        QCOMPARE(f.window->txtUniversal()->text(), QString()); // nothing typed
        // The client size is measured at 100 % before any key: at 125 % a width of 631 becomes
        // 788.75, rounded to 789.
        QCOMPARE(f.client()->size(), QSize(scaled(clientBefore.width(), percent), scaled(clientBefore.height(), percent)));
        // Places and sizes of the controls, from their twips.
        QCOMPARE(f.window->dblUniversal()->geometry(), scaled(platform::twipsRect(2280, 2520, 3255, 1815), percent));
        QCOMPARE(f.window->cmdEdit()->geometry(), scaled(platform::twipsRect(8160, 5400, 855, 495), percent));
        // Fonts, of the window and of controls with their own.
        QCOMPARE(f.window->txtUniversal()->font().pointSizeF(), 8.25 * percent / 100.0);
        // The design font is 8.25 pt, so 125 % gives 10.3125 pt; a bold control keeps its boldness
        // at the new size.
        QCOMPARE(f.window->txtUni()->font().pointSizeF(), 8.25 * percent / 100.0);
        QVERIFY(f.window->txtUni()->font().bold());
        // Icons and pictures, drawn afresh at the size.
        QCOMPARE(f.window->obLang().button(0)->iconSize(), QSize(scaled(32, percent), scaled(24, percent)));
        // The 32×24 icons become 40×30 at 125 %.
        QCOMPARE(f.window->cmdFirst()->iconSize(), QSize(scaled(32, percent), scaled(24, percent)));
        // (the picture keeps its proportions: its width may be a pixel less)
        const QSize logo = f.window->image3()->pixmap().deviceIndependentSize().toSize();
        QCOMPARE(logo.height(), scaled(16, percent));
        // At 125 % the 73×16 picture is 20 high and 91.25 wide; keeping proportions may round the
        // width to a neighbouring pixel, hence the allowance of one.
        QVERIFY(std::abs(logo.width() - scaled(73, percent)) <= 1);
        // The whole window follows its client area.
        QVERIFY(f.window->width() == f.client()->width());
        // The hints line below the layout: its word buttons and its height follow.
        auto* hints = f.window->findChild<QWidget*>(QStringLiteral("searchHints"));
        QVERIFY(hints);
        auto* word = hints->findChild<QPushButton*>(QStringLiteral("cmdHint0"));
        QVERIFY(word);
        word->setText(QStringLiteral("house"));
        // The text is set and the button polished so that its font and size hint are current
        // before they are compared with the hints line.
        word->ensurePolished();
        QCOMPARE(word->font().pointSizeF(), 8.25 * percent / 100.0);
        QVERIFY(hints->height() >= word->sizeHint().height());
    }

    // The scale kept from the last run gives, at start, the very layout that
    // the keys give: the main window, the find-in-text window and the editor.
    void restartGivesTheLayoutOfTheKeys_data()
    {
        QTest::addColumn<int>("percent");
        // One row per step of the scale, named "100%", "125%" and so on.
        for (int p = ui::WindowScale::kSmallest; p <= ui::WindowScale::kLargest; p += ui::WindowScale::kStep)
            QTest::newRow(qPrintable(QString::number(p) + u'%')) << p;
    }
    void restartGivesTheLayoutOfTheKeys()
    {
        QFETCH(int, percent);
        QStringList byKeys;
        {
            Fixture f;
            QVERIFY(f.window->load());
            QVERIFY(f.showActive());
            // Presses Ctrl+Plus (percent − normal) / step times: for 175 % that is three presses.
            for (int p = ui::WindowScale::kNormal; p < percent; p += ui::WindowScale::kStep)
                QTest::keyClick(f.window->txtUniversal(), Qt::Key_Plus, Qt::ControlModifier);
            QCOMPARE(ui::WindowScale::instance().percent(), percent);
            byKeys = layoutOf(f.window.get());
            QVERIFY(f.window->editorHost().window());
            byKeys << layoutOf(f.window->editorHost().window());
            f.window->fullText().open();
            byKeys << layoutOf(&f.window->fullText(), false);
        }
        Fixture restarted(percent);
        QVERIFY(restarted.window->load());
        QVERIFY(restarted.showActive());
        QStringList atStart = layoutOf(restarted.window.get());
        QVERIFY(restarted.window->editorHost().window());
        atStart << layoutOf(restarted.window->editorHost().window());
        restarted.window->fullText().open();
        // The find-in-text window is laid out by a layout, so only its fonts are compared.
        atStart << layoutOf(&restarted.window->fullText(), false);
        QCOMPARE(atStart.size(), byKeys.size());
        // Compared one line at a time, so a failure names the first control that differs.
        for (qsizetype i = 0; i < atStart.size(); ++i)
            QCOMPARE(atStart[i], byKeys[i]);
        // Back to 100 %: every font of the design.
        ui::WindowScale::instance().normal();
        Fixture plain;
        QVERIFY(plain.window->load());
        QVERIFY(plain.showActive());
        QStringList fontsAfter = layoutOf(restarted.window.get(), false);
        QStringList fontsPlain = layoutOf(plain.window.get(), false);
        fontsAfter.removeIf([](const QString& l) { return l.startsWith(QLatin1String("window ")); });
        fontsPlain.removeIf([](const QString& l) { return l.startsWith(QLatin1String("window ")); });
        QCOMPARE(fontsAfter, fontsPlain);
    }

    // The find-in-text window follows the scale; shown, a window lies wholly
    // on its screen.
    void findWindowFollowsAndWindowsFitTheScreen()
    {
        Fixture f;
        QVERIFY(f.window->load());
        auto* find = f.window->findChild<QWidget*>(QStringLiteral("frmFullText"));
        QVERIFY(find);
        auto* box = find->findChild<QLineEdit*>(QStringLiteral("txtFullText"));
        const QSize before = find->size();
        const qreal font = box->font().pointSizeF();
        ui::WindowScale::instance().setPercent(150);
        QCOMPARE(box->font().pointSizeF(), font * 1.5);
        // The window may be larger than its old size scaled, but never smaller.
        QVERIFY(find->width() >= scaled(before.width(), 150) && find->height() >= scaled(before.height(), 150));
        ui::WindowScale::instance().normal();
        // Going back to normal gives the exact earlier size, not a size that has been scaled up
        // and then down.
        QCOMPARE(find->size(), before);

        const QRect screen = f.window->screen()->availableGeometry();
        QVERIFY(f.showActive());
        // Fifty pixels from the lower right corner, the window reaches past the screen, and
        // fitOnScreen must bring its whole frame back inside the available area.
        f.window->move(screen.right() - 50, screen.bottom() - 50);
        ui::fitOnScreen(f.window.get());
        QVERIFY(screen.contains(f.window->frameGeometry()));
    }

    void backToNormalIsTheDesign()
    {
        Fixture f;
        const QRect list = f.window->dblCzech()->geometry();
        const QSize window = f.window->size();
        // The values go up and down; each is compared with the design rectangle scaled once, so a
        // size scaled from an earlier scaled size would show its rounding.
        for (int percent : {125, 175, 200, 150, 100}) {
            ui::WindowScale::instance().setPercent(percent);
            QCOMPARE(f.window->dblCzech()->geometry(), scaled(list, percent));
        }
        QCOMPARE(f.window->dblCzech()->geometry(), list);
        QCOMPARE(f.window->size(), window);
        QCOMPARE(f.window->font().pointSizeF(), 8.25);
    }

    void viewMenuEntries()
    {
        Fixture f;
        QVERIFY(f.window->load());
        QAction* larger = f.window->menuEntry(lang::ids::mVlarger);
        QAction* smaller = f.window->menuEntry(lang::ids::mVsmaller);
        QAction* normal = f.window->menuEntry(lang::ids::mVnormal);
        QVERIFY(larger && smaller && normal);
        QCOMPARE(f.window->menuEntry(lang::ids::mView)->text(), QString("&View"));
        QCOMPARE(larger->text(), QString("&Larger"));
        QCOMPARE(larger->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
        QCOMPARE(smaller->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
        QCOMPARE(normal->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
        larger->trigger();
        larger->trigger();
        QCOMPARE(ui::WindowScale::instance().percent(), 150);
        smaller->trigger();
        QCOMPARE(ui::WindowScale::instance().percent(), 125);
        normal->trigger();
        QCOMPARE(ui::WindowScale::instance().percent(), 100);
        // The entries are commands, not a checked state.
        QVERIFY(!larger->isChecked());
    }

    void otherWindowsFollow()
    {
        // The editor, made before and after a change, shows the scale; its
        // keys scale every window too.
        Fixture f;
        ui::EditorWindow* before = f.window->editorHost().window();
        QVERIFY(before);
        ui::WindowScale::instance().setPercent(150);
        // The editor was built before the change: 410×427 at 150 % gives 615×641, and its 32×24
        // icons become 48×36.
        QCOMPARE(before->size(), QSize(scaled(410, 150), scaled(427, 150)));
        QCOMPARE(before->cmdAdd()->iconSize(), QSize(48, 36));
        QCOMPARE(before->txtEn()->font().pointSizeF(), 8.25 * 1.5);
        before->show();
        before->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(before));
        // Ctrl+0 in the editor's own find box resets the shared scale, and with it the main
        // window, whose client area returns to its 631×427 minimum.
        QTest::keyClick(before->txtFind(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(ui::WindowScale::instance().percent(), 100);
        QCOMPARE(before->size(), QSize(410, 427));
        QCOMPARE(f.client()->minimumSize(), QSize(631, 427));
        before->hide();
    }

    void keptInTheSettingsAtExit_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("written");
        // A new Scale key is added after the keys written at exit.
        QTest::newRow("150 %") << 150 << QByteArray("[Application]\r\nLanguage=English\r\n")
                               << QByteArray("[Application]\r\nLanguage=English\r\nDatabase=EnCz\r\nScale=150\r\n");
        // At 100 % with no Scale key in the file, none is written.
        QTest::newRow("100 %, never scaled: no key") << 100 << QByteArray("[Application]\r\nLanguage=English\r\n")
                               << QByteArray("[Application]\r\nLanguage=English\r\nDatabase=EnCz\r\n");
        // An existing Scale key stays where it is and takes the new value, even when that value is
        // 100.
        QTest::newRow("back to 100 %") << 100 << QByteArray("[Application]\r\nScale=175\r\n")
                               << QByteArray("[Application]\r\nScale=100\r\nLanguage=English\r\nDatabase=EnCz\r\n");
    }
    void keptInTheSettingsAtExit()
    {
        QFETCH(int, percent);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, written);
        Fixture f;
        f.app.writeFile(QStringLiteral("Quorvi.ini"), before);
        QVERIFY(f.window->load());
        ui::WindowScale::instance().setPercent(percent);
        f.window->close();
        // The close ends the program once, with status 0, and writes the settings.
        QCOMPARE(f.app.end.statuses, std::vector<int>{0});
        QCOMPARE(f.app.readFile(QStringLiteral("Quorvi.ini")), written);
    }

    void focusMarkOnEveryControl()
    {
        Fixture f;
        QVERIFY(f.window->load());
        QVERIFY(f.showActive());
        ui::OptionGroup& group = f.window->obLang();
        QCOMPARE(group.selectedIndex(), 0);
        QList<QWidget*> controls;
        // The selected (pressed) dictionary button and an unselected one.
        controls << group.button(0) << group.button(1) << f.window->cmdFirst() << f.window->txtUniversal()
                 << f.window->txtUni() << f.window->dblUniversal() << f.window->txtNote();
        for (QWidget* w : controls) {
            // The edit button takes the focus first, so each control starts without it; focus
            // changes arrive through events, hence the waits with QTRY.
            f.window->cmdEdit()->setFocus();
            QTRY_VERIFY(!w->hasFocus());
            const QImage without = w->grab().toImage();
            const int blackWithout = blackOnTheFrame(w);
            w->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(w->hasFocus());
            // The control must look different when focused, and its outer row and column must gain
            // more than ten dark pixels.
            QVERIFY2(w->grab().toImage() != without, qPrintable(w->objectName()));
            // A black frame, clear on the orange of the buttons, the white of
            // the boxes and the window's colour around them.
            QVERIFY2(blackOnTheFrame(w) > blackWithout + 10, qPrintable(w->objectName()));
        }
        // A Tab through the dictionary buttons marks each in turn.
        group.button(5)->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(group.button(5)->hasFocus());
        QVERIFY(blackOnTheFrame(group.button(5)) > 10);
    }

    void focusMarkInTheEditor()
    {
        Fixture f;
        ui::EditorWindow* e = f.window->editorHost().window();
        e->show();
        e->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(e));
        for (QWidget* w : std::initializer_list<QWidget*>{e->cmdExit(), e->cmdAdd(), e->txtFind()}) {
            // The Czech button takes the focus before each control, as the edit button does in the
            // main window.
            e->cmdCz()->setFocus();
            QTRY_VERIFY(!w->hasFocus());
            const int blackWithout = blackOnTheFrame(w);
            w->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(w->hasFocus());
            QVERIFY2(blackOnTheFrame(w) > blackWithout + 10, qPrintable(w->objectName()));
        }
        e->hide();
    }
};

QTEST_MAIN(WindowScaleTest)
#include "tst_windowscale.moc"
