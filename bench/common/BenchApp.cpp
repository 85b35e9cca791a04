#include "BenchApp.h"

#include "WordGenerator.h"

#include "lang/Translator.h"
#include "dictionary/session/DictionarySession.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QTest>

#include <ctime>

namespace bench {

BenchApp::BenchApp(const QString& dictionary)
{
    const QString app = folder_.path();
    QDir(app).mkpath(QStringLiteral("lang"));
    QDir(app).mkpath(QStringLiteral("data"));
    QFile::copy(QStringLiteral(LEXARA_SOURCE_DIR "/resources/lang/English.abc"), app + QStringLiteral("/lang/English.abc"));
    QFile::link(QFileInfo(dictionary).absoluteFilePath(), app + QStringLiteral("/data/EnCz.mdb"));
    services_ = platform::Services{&messages_, &shell_, &end_, &clock_, app, app};
    state_.currentLanguage = QStringLiteral("English");
    translator_ = std::make_unique<lang::Translator>(services_, state_);
}

BenchApp::~BenchApp() = default;

bool BenchApp::start()
{
    session_ = std::make_unique<dictionary::DictionarySession>(services_.dataFolder);
    window_ = std::make_unique<ui::MainWindow>(services_, state_, *translator_, *session_);
    if (!window_->load())
        return false;
    window_->show();
    QApplication::processEvents();
    paintLists(*window_);
    return true;
}

void paintLists(ui::MainWindow& w)
{
    w.dblUniversal()->viewport()->repaint();
    w.dblCzech()->viewport()->repaint();
    w.txtUni()->viewport()->repaint();
    w.txtCz()->viewport()->repaint();
}

namespace {

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace

std::optional<KeyTimes> typeWords(ui::MainWindow& window, int words, std::uint64_t seed)
{
    WordGenerator gen(seed);
    KeyTimes times;
    QLineEdit* box = window.txtUniversal();
    box->setFocus();
    for (int w = 0; w < words; ++w) {
        const QString word = QString::fromStdString(gen.foreignWord()).left(6);
        for (int i = 0; i < word.size(); ++i) {
            QElapsedTimer t;
            t.start();
            const double cpu = threadCpuMs();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, word.mid(i, 1));
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, word.mid(i, 1));
            QApplication::sendEvent(box, &release);
            paintLists(window);
            const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
            times.byLength[i + 1].push_back(ms);
            times.all.push_back(ms);
            times.allCpu.push_back(threadCpuMs() - cpu);
        }
        QElapsedTimer t;
        t.start();
        QTest::keyClick(box, Qt::Key_Backspace);
        paintLists(window);
        times.backspace.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        if (box->text() != QString() || window.txtUni()->toPlainText().isEmpty())
            return std::nullopt;
    }
    return times;
}

} // namespace bench
