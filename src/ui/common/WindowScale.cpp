#include "ui/common/WindowScale.h"

#include <QAbstractButton>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// The design of a control, kept on it at the first layout.
constexpr const char* kDesignGeometry = "lexaraDesignGeometry";
constexpr const char* kDesignMinimum = "lexaraDesignMinimum";
constexpr const char* kDesignMaximum = "lexaraDesignMaximum";
constexpr const char* kDesignFont = "lexaraDesignFont";
constexpr const char* kDesignIcon = "lexaraDesignIcon";
constexpr const char* kDesignSize = "lexaraDesignSize";
constexpr const char* kPictureFile = "lexaraPictureFile";
constexpr const char* kPictureSize = "lexaraPictureSize";

int scaled(int value, double factor)
{
    return static_cast<int>(std::lround(value * factor));
}

QSize scaled(QSize size, double factor)
{
    return QSize(scaled(size.width(), factor), scaled(size.height(), factor));
}

QRect scaled(const QRect& rect, double factor)
{
    return QRect(scaled(rect.x(), factor), scaled(rect.y(), factor), scaled(rect.width(), factor),
                 scaled(rect.height(), factor));
}

template <typename T>
T design(QWidget* w, const char* name, const T& now)
{
    const QVariant kept = w->property(name);
    if (kept.isValid())
        return kept.value<T>();
    w->setProperty(name, QVariant::fromValue(now));
    return now;
}

// A control the window places itself (by its name), not one that a layout
// or a compound widget (a list's scroll bars, its viewport) places.
bool placedByWindow(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    return parent && !parent->layout() && !w->isWindow() && !w->objectName().isEmpty()
           && !w->objectName().startsWith(QLatin1String("qt_"));
}

// Whether the window sets the control's font (else it follows its parent's).
bool fontSetByWindow(const QWidget* w, const QWidget* window)
{
    return w == window || w->isWindow() || w->testAttribute(Qt::WA_SetFont) || placedByWindow(w);
}

// Keeps the control's design as it stands, before anything is scaled: a
// control's font read after its window's had been scaled would be scaled
// twice (a window made at 150 % showed its texts at 225 %).
void recordDesign(QWidget* w, QWidget* window)
{
    if (placedByWindow(w))
        design(w, kDesignGeometry, w->geometry());
    if (w != window)
        design(w, kDesignMinimum, w->minimumSize());
    if (fontSetByWindow(w, window))
        design(w, kDesignFont, w->font());
    if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->icon().isNull())
        design(w, kDesignIcon, button->iconSize());
}

void scaleControl(QWidget* w, QWidget* window, double factor)
{
    if (placedByWindow(w))
        w->setGeometry(scaled(design(w, kDesignGeometry, w->geometry()), factor));
    if (w != window) {
        const QSize minimum = design(w, kDesignMinimum, w->minimumSize());
        if (!minimum.isNull())
            w->setMinimumSize(scaled(minimum, factor));
    }
    // The window's font, a font of a control's own (a bold heading), a
    // menu's, and that of every control the window places: a control under a
    // style sheet keeps the font it was first shown with unless it is set.
    if (fontSetByWindow(w, window)) {
        QFont font = design(w, kDesignFont, w->font());
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * factor);
        else if (font.pixelSize() > 0)
            font.setPixelSize(scaled(font.pixelSize(), factor));
        w->setFont(font);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->icon().isNull())
        button->setIconSize(scaled(design(w, kDesignIcon, button->iconSize()), factor));
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const QString file = label->property(kPictureFile).toString();
        if (!file.isEmpty())
            label->setPixmap(QIcon(file).pixmap(scaled(label->property(kPictureSize).toSize(), factor)));
    }
}

} // namespace

WindowScale& WindowScale::instance()
{
    static WindowScale* scale = new WindowScale; // lives to the end of the program
    return *scale;
}

bool WindowScale::valid(int percent)
{
    return percent >= kSmallest && percent <= kLargest && (percent - kSmallest) % kStep == 0;
}

void WindowScale::setPercent(int percent)
{
    if (!valid(percent))
        percent = kNormal;
    if (percent == percent_)
        return;
    percent_ = percent;
    std::erase_if(windows_, [](const QPointer<QWidget>& w) { return w.isNull(); });
    for (const QPointer<QWidget>& w : windows_)
        scaleWindow(w, percent_ / 100.0);
    emit changed(percent_);
}

void WindowScale::attach(QWidget* window)
{
    std::erase_if(windows_, [](const QPointer<QWidget>& w) { return w.isNull(); });
    windows_.emplace_back(window);
    scaleWindow(window, percent_ / 100.0);
}

void scaleWindow(QWidget* window, double factor)
{
    const QSize fixedBefore = window->minimumSize() == window->maximumSize() ? window->minimumSize() : QSize();
    const QSize designFixed = design(window, kDesignMinimum, fixedBefore);
    const QSize designSize = design(window, kDesignSize, window->size());
    // Another window owned by this one (a dialog) has its own design; menus
    // belong to the window of their menu bar.
    QList<QWidget*> controls{window};
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window || qobject_cast<QMenu*>(w))
            controls.append(w);
    for (QWidget* w : controls)
        recordDesign(w, window);
    for (QWidget* w : controls)
        scaleControl(w, window, factor);
    if (!designFixed.isEmpty()) {
        window->setFixedSize(scaled(designFixed, factor));
    } else if (QLayout* layout = window->layout()) {
        // A main window takes just what its layout needs (its client area and
        // the menu bar, whose height follows its font rather than the
        // factor); another window its size at the scale, or more if its
        // layout needs more.
        layout->invalidate();
        layout->activate();
        const QSize needed = layout->totalMinimumSize().expandedTo(window->minimumSize());
        window->resize(qobject_cast<QMainWindow*>(window) ? needed : needed.expandedTo(scaled(designSize, factor)));
    } else {
        window->resize(scaled(designSize, factor));
    }
    if (window->isVisible())
        fitOnScreen(window);
}

void fitOnScreen(QWidget* window)
{
    QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    QPoint place = frame.topLeft();
    // The bottom and right edges onto the screen, then the top-left corner
    // (a window larger than the screen shows its title bar and menus).
    place.setX(std::max(room.left(), std::min(place.x(), room.right() + 1 - frame.width())));
    place.setY(std::max(room.top(), std::min(place.y(), room.bottom() + 1 - frame.height())));
    if (place != frame.topLeft())
        window->move(place);
}

QList<QKeySequence> largerKeys()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)};
}

QList<QKeySequence> smallerKeys()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_Minus)};
}

QList<QKeySequence> normalKeys()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_0)};
}

void addScaleKeys(QWidget* window)
{
    const auto add = [window](const QList<QKeySequence>& keys, void (WindowScale::*command)()) {
        for (const QKeySequence& key : keys) {
            auto* shortcut = new QShortcut(key, window);
            QObject::connect(shortcut, &QShortcut::activated, window,
                             [command] { (WindowScale::instance().*command)(); });
        }
    };
    add(largerKeys(), &WindowScale::larger);
    add(smallerKeys(), &WindowScale::smaller);
    add(normalKeys(), &WindowScale::normal);
}

void setPicture(QLabel* label, const QString& file, QSize size)
{
    label->setProperty(kPictureFile, file);
    label->setProperty(kPictureSize, size);
    label->setPixmap(QIcon(file).pixmap(size));
}

} // namespace ui
