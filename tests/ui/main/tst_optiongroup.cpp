// The graphical option buttons: one selected at most, and Click only when the
// selection changes.

#include "ui/main/OptionGroup.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWidget>

class OptionGroupTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        window = new QWidget;
        group = new ui::OptionGroup(window);
        for (int i = 0; i < 3; ++i) {
            auto* b = new QToolButton(window);
            b->setGeometry(i * 40, 0, 40, 40);
            group->addButton(b);
        }
        group->select(0);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void cleanup() { delete window; }

    void selectingFromTheProgram()
    {
        QList<int> clicks;
        QList<bool> checkedWhenClicked;
        connect(group, &ui::OptionGroup::clicked, this, [&](int i) {
            clicks << i;
            checkedWhenClicked << group->button(i)->isChecked();
        });
        group->select(0); // already selected: nothing
        QVERIFY(clicks.isEmpty());
        group->select(2);
        QCOMPARE(clicks, QList<int>{2});
        QCOMPARE(checkedWhenClicked, QList<bool>{true});
        QVERIFY(!group->button(0)->isChecked());
        group->select(2);
        QCOMPARE(clicks, QList<int>{2});
        group->select(7); // no such button
        QCOMPARE(group->selectedIndex(), 2);
    }

    void nestedSelectFromClickRaisesNothing()
    {
        // A switch procedure selects its own button again from inside Click.
        int clicks = 0;
        connect(group, &ui::OptionGroup::clicked, this, [&](int i) {
            ++clicks;
            group->select(i);
        });
        group->select(1);
        QCOMPARE(clicks, 1);
    }

    void pressesOfTheUser()
    {
        QSignalSpy spy(group, &ui::OptionGroup::clicked);
        QTest::mouseClick(group->button(1), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 1);
        QVERIFY(group->button(1)->isChecked());
        QVERIFY(!group->button(0)->isChecked());
        // The selected button stays pressed and raises nothing.
        QTest::mouseClick(group->button(1), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QVERIFY(group->button(1)->isChecked());
        QCOMPARE(group->selectedIndex(), 1);
    }

    // Putting back a selection raises nothing; a later select of the
    // button that was selected before counts as a change again.
    void restoreRaisesNothing()
    {
        QSignalSpy spy(group, &ui::OptionGroup::clicked);
        QTest::mouseClick(group->button(2), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        group->restore(0);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(group->selectedIndex(), 0);
        QVERIFY(group->button(0)->isChecked());
        QVERIFY(!group->button(2)->isChecked());
        group->select(2);
        QCOMPARE(spy.count(), 2);
        group->restore(9); // no such button: nothing
        QCOMPARE(group->selectedIndex(), 2);
    }

private:
    QWidget* window = nullptr;
    ui::OptionGroup* group = nullptr;
};

QTEST_MAIN(OptionGroupTest)
#include "tst_optiongroup.moc"
