// The real message boxes: line ends as shown, the default title, the answers.

#include "platform/QtMessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

class MessageBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void lineEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("CR alone") << "a\rb\rc" << "a\nb\nc";
        QTest::newRow("CR LF") << "a\r\nb" << "a\nb";
        QTest::newRow("LF") << "a\nb" << "a\nb";
        QTest::newRow("none") << "abc" << "abc";
    }

    void lineEnds()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(platform::displayedMessageText(text), shown);
    }

    // A box speaks at the size of the window it stands over.
    void takesTheFontOfItsWindow()
    {
        QWidget window;
        QFont large = window.font();
        large.setPointSizeF(15.5);
        window.setFont(large);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        qreal shown = 0;
        QTimer::singleShot(0, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    shown = box->button(QMessageBox::Ok)->font().pointSizeF();
                    box->button(QMessageBox::Ok)->click();
                }
            }
        });
        platform::QtMessageBoxes boxes;
        boxes.show(QStringLiteral("text"), QString(), platform::MessageIcon::None, platform::MessageButtons::Ok);
        QCOMPARE(shown, 15.5);
    }

    void answers_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("answer");
        QTest::newRow("OK") << int(platform::MessageButtons::Ok) << int(QMessageBox::Ok) << platform::kAnswerOk;
        QTest::newRow("Yes") << int(platform::MessageButtons::YesNo) << int(QMessageBox::Yes) << platform::kAnswerYes;
        QTest::newRow("No") << int(platform::MessageButtons::YesNo) << int(QMessageBox::No) << platform::kAnswerNo;
    }

    void answers()
    {
        QFETCH(int, buttons);
        QFETCH(int, press);
        QFETCH(int, answer);
        QString title;
        QString text;
        QTimer::singleShot(0, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    title = box->windowTitle();
                    text = box->text();
                    box->button(static_cast<QMessageBox::StandardButton>(press))->click();
                }
            }
        });
        platform::QtMessageBoxes boxes;
        const int got = boxes.show(QStringLiteral("one\rtwo"), QString(), platform::MessageIcon::Warning,
                                   static_cast<platform::MessageButtons>(buttons));
        QCOMPARE(got, answer);
        QCOMPARE(title, QStringLiteral("Lexara"));
        QCOMPARE(text, QStringLiteral("one\ntwo"));
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "tst_messageboxes.moc"
