#pragma once
// The size of every window of the program as a whole: its layout, fonts and
// pictures, at 100 to 200 % in steps of 25 % (Ctrl+Plus, Ctrl+Minus,
// Ctrl+0). The windows lay out their controls in fixed places (twips); a
// window attached here keeps those places as its design and is laid out
// again at the scale: every place and size, font, icon and picture (drawn
// afresh from its SVG at the new size, so it stays crisp).

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <vector>

class QLabel;
class QWidget;

namespace ui {

class WindowScale : public QObject {
    Q_OBJECT
public:
    static constexpr int kNormal = 100;
    static constexpr int kSmallest = 100;
    static constexpr int kLargest = 200;
    static constexpr int kStep = 25;

    // The one scale of the program.
    static WindowScale& instance();

    // A percent that the scale can take: kSmallest to kLargest, a whole
    // number of steps.
    static bool valid(int percent);

    int percent() const { return percent_; }
    // Sets the scale and lays out every attached window anew; a percent that
    // is not valid() is taken as 100 %.
    void setPercent(int percent);
    void larger() { setPercent(qMin(percent_ + kStep, kLargest)); }
    void smaller() { setPercent(qMax(percent_ - kStep, kSmallest)); }
    void normal() { setPercent(kNormal); }

    // Takes the window as it stands as its design at 100 % and shows it at
    // the current scale, now and after each change, for as long as it lives.
    // Call it once the window has made its controls.
    void attach(QWidget* window);

signals:
    void changed(int percent);

private:
    WindowScale() = default;
    int percent_ = kNormal;
    std::vector<QPointer<QWidget>> windows_;
};

// Ctrl+Plus (and Ctrl+=), Ctrl+Minus and Ctrl+0 in a window that has no
// menu entries for them: larger, smaller, 100 %.
void addScaleKeys(QWidget* window);

// The keys of the three commands, the first of each the one a menu shows.
QList<QKeySequence> largerKeys();
QList<QKeySequence> smallerKeys();
QList<QKeySequence> normalKeys();

// Lays out one window at factor times its design (recorded at the first call).
void scaleWindow(QWidget* window, double factor);

// Moves a shown window so that it lies wholly on the screen it opens on
// (its top-left corner first when it is larger than the screen).
void fitOnScreen(QWidget* window);

// Shows the SVG picture `file` on the label at `size` (at 100 %); scaled, it
// is drawn afresh from the file.
void setPicture(QLabel* label, const QString& file, QSize size);

} // namespace ui
