#include "ui/splash/SplashWindow.h"

#include "lang/Controls.h"
#include "lang/TextTable.h"
#include "platform/Twips.h"
#include "ui/common/WindowScale.h"
#include "ui/common/Look.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLabel>

namespace ui {
namespace {

using look::kOrange;

// Makes a label with a fixed place, font, alignment and text colour; the colour is set through the
// label's palette as its WindowText.
QLabel* addLabel(QWidget* parent, const char* name, const QString& text, QRect place,
                 const QFont& font, const QColor& colour, Qt::Alignment align)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setFont(font);
    label->setAlignment(align);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

// Makes an empty named label at place and shows the picture file in it at the given size.
void addPicture(QWidget* parent, const char* name, const QString& file, QRect place, QSize size)
{
    auto* image = new QLabel(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setGeometry(place);
    ui::setPicture(image, file, size);
}

} // namespace

SplashWindow::SplashWindow()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    using platform::twipsRect;
    setObjectName(QStringLiteral("frmSplash"));
    lang::markWindow(this, lang::ids::splashTitle);
    setWindowTitle(lang::designText(lang::ids::splashTitle));
    setFixedSize(kClientSize);
    // Without auto-fill, the palette's Window colour would not be painted as the background.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    setPalette(pal);
    // The small texts are drawn in the Base colour over the Highlight background, so they contrast
    // with it as selected text does.
    const QColor windowColour = pal.color(QPalette::Base);

    const QFont title = look::sansSerif(24, true);
    // Places are given in twips, the unit kClientSize's comment uses; by it, 4245 twips make 283
    // pixels, so 15 twips make one pixel.
    addLabel(this, "Label1", QStringLiteral("Lexara"), twipsRect(240, 240, 3495, 615), title,
             kOrange, Qt::AlignLeft | Qt::AlignTop);

    const QFont small = look::sansSerif(8.25);
    const QFont smallBold = look::sansSerif(8.25, true);
    addLabel(this, "Label3", QStringLiteral("Win 95/98/2000/Me/XP"), twipsRect(1800, 0, 2415, 255),
             smallBold, windowColour, Qt::AlignHCenter | Qt::AlignTop);
    addLabel(this, "Label2", QStringLiteral("\u00A9 2026 The Lexara team"),
             twipsRect(480, 2160, 2415, 255), small, windowColour, Qt::AlignHCenter | Qt::AlignTop);

    // Every flag is drawn at the same 32 x 24 size in a 480 x 360 twip place; only the logo is
    // given a size of its own.
    const QSize flag(32, 24);
    addPicture(this, "Image1", QStringLiteral(":/pictures/flag-cz.svg"), twipsRect(1440, 1080, 480, 360), flag);
    addPicture(this, "Image2", QStringLiteral(":/pictures/flag-de.svg"), twipsRect(3240, 1440, 480, 360), flag);
    addPicture(this, "Image3", QStringLiteral(":/pictures/flag-fr.svg"), twipsRect(2640, 960, 480, 360), flag);
    addPicture(this, "Image4", QStringLiteral(":/pictures/flag-it.svg"), twipsRect(360, 960, 480, 360), flag);
    addPicture(this, "Image5", QStringLiteral(":/pictures/flag-es.svg"), twipsRect(720, 1680, 480, 360), flag);
    addPicture(this, "Image6", QStringLiteral(":/pictures/flag-gb.svg"), twipsRect(2040, 1560, 480, 360), flag);
    addPicture(this, "Image7", QStringLiteral(":/pictures/logo.svg"), twipsRect(3120, 2160, 1095, 240),
               QSize(73, 16));
    // Attached once every label and picture has been added.
    WindowScale::instance().attach(this);
}

void SplashWindow::closeEvent(QCloseEvent* event)
{
    // Until allowClose() has been called, every close, the title bar's button included, is ignored
    // and the window stays open.
    if (closeAllowed_)
        event->accept();
    else
        event->ignore();
}

} // namespace ui
