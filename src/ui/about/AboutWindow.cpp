/*
 * Builds the About dialog in code: each control is placed with twipsRect, named, coloured through
 * its palette and, where its text is translatable, marked with a text id so the translator can
 * replace it. The constructor sets the window's look and calls buildControls; the owner then calls
 * load, which translates the marked controls and fills the version label. The two link labels open
 * the mail and web addresses through the services' shell, and the mail subject takes the version
 * from lblVersion_, so it needs load to have run. Esc acts as the Close button.
 */
#include "ui/about/AboutWindow.h"

#include "lang/Controls.h"
#include "lang/TextTable.h"
#include "lang/Translator.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "ui/about/LinkLabel.h"
#include "ui/common/Look.h"
#include "ui/common/WindowScale.h"
#include "ui/about/Links.h"
#include "ui/about/Maker.h"
#include "ui/about/RoundedFrame.h"
#include "ui/about/VersionText.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace ui {
namespace {

using platform::twipsRect;

using look::faceButtonStyle;
using look::focusMarkStyle;
using look::kOrange;
using look::sansSerif;
const QColor kRed(255, 0, 0);

// Makes a label of type Label (QLabel or LinkLabel, which take the same constructor arguments),
// owned by parent, with its object name, geometry, alignment and text colour set; the caller sets
// its font.
template <typename Label = QLabel>
Label* addLabel(QWidget* parent, const char* name, const QString& text, QRect place, const QColor& colour,
                Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    auto* label = new Label(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setAlignment(align);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

// The picture is set at the size of place, so it fills the label's geometry.
QLabel* addPicture(QWidget* parent, const char* name, const QString& file, QRect place)
{
    auto* image = new QLabel(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setGeometry(place);
    setPicture(image, file, place.size());
    return image;
}

// A text that does not fit its label's width is set smaller until it does.
void fitToWidth(QLabel* label)
{
    QFont font = label->font();
    // Shrinks in steps of 0.25 point and stops at 6 points, so a text still too wide at 6 points
    // stays wider than the label; a pixel-sized font has pointSizeF -1 and the loop does not run.
    while (font.pointSizeF() > 6.0
           && QFontMetrics(font).horizontalAdvance(label->text()) > label->width()) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
    }
    label->setFont(font);
}

} // namespace

// A tool window with only a title bar and a close button, so it has no minimise or maximise
// buttons.
AboutWindow::AboutWindow(const platform::Services& services, lang::Translator& translator,
                         QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      services_(services), translator_(translator)
{
    setObjectName(QStringLiteral("frmAbout"));
    lang::markWindow(this, lang::ids::aboutTitle);
    // The title starts as its design text; load replaces it with the current language's text.
    setWindowTitle(lang::designText(lang::ids::aboutTitle));
    setFixedSize(kClientSize);
    setSizeGripEnabled(false);
    setFont(sansSerif(8.25, false));
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The window background takes the palette's highlight colour; the controls then use the Base,
    // HighlightedText and Button colours to stand out on it.
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    setPalette(pal);
    setStyleSheet(focusMarkStyle());
    buildControls();
}

void AboutWindow::buildControls()
{
    const QPalette pal = palette();
    // The colours are read once from the window's palette, which the constructor has set before
    // buildControls runs.
    const QColor window = pal.color(QPalette::Base);
    const QColor highlightText = pal.color(QPalette::HighlightedText);
    const QColor buttonFace = pal.color(QPalette::Button);
    const auto right = Qt::AlignRight | Qt::AlignTop;
    using namespace about;

    auto* shape1 = new RoundedFrame(window, this);
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setGeometry(twipsRect(240, 240, 6735, 2055));

    addPicture(this, "Image1", QStringLiteral(":/pictures/flag-universal.svg"), twipsRect(480, 480, 1095, 1095));

    QFont title(QStringLiteral("Arial"));
    title.setStyleHint(QFont::SansSerif);
    title.setPointSizeF(26.25);
    title.setBold(true);
    // Label1 and Label16 carry no text id, so translation leaves the product name and FREEWARE as
    // they are.
    addLabel(this, "Label1", maker::kProductName, twipsRect(2040, 600, 4575, 615), kOrange,
             Qt::AlignHCenter | Qt::AlignTop)
        ->setFont(title);
    addLabel(this, "Label16", QStringLiteral("FREEWARE"), twipsRect(2520, 1080, 1455, 255), kRed)
        ->setFont(sansSerif(9.75, true));

    auto* label2 = addLabel(this, "Label2", lang::designText(lang::ids::version),
                            twipsRect(4200, 1320, 1095, 255), window, right);
    label2->setFont(sansSerif(9.75, true));
    lang::markElement(label2, lang::kLabel, lang::ids::version);
    // lblVersion_ stays empty until load sets the version text.
    lblVersion_ = addLabel(this, "lblVersion", QString(), twipsRect(5400, 1320, 1095, 255), window);
    lblVersion_->setFont(sansSerif(9.75, true));

    addLabel(this, "Label3", maker::kDescription, twipsRect(480, 1800, 6135, 375), window)->setWordWrap(true);

    auto* shape2 = new RoundedFrame(window, this);
    shape2->setObjectName(QStringLiteral("Shape2"));
    shape2->setGeometry(twipsRect(240, 2520, 6735, 3015));

    addPicture(this, "Image2", QStringLiteral(":/pictures/portrait.svg"), twipsRect(480, 2760, 1950, 2565));

    const QFont valueFont = sansSerif(8.25, true);
    // Each caption with a text id is marked so that checkAndTranslate can swap its text; the value
    // labels beside them are not marked.
    lang::markElement(addLabel(this, "Label4", lang::designText(lang::ids::author),
                               twipsRect(2880, 2880, 975, 255), highlightText, right),
                      lang::kLabel, lang::ids::author);
    auto* label8 = addLabel(this, "Label8", maker::kAuthor, twipsRect(4080, 2880, 2055, 255), buttonFace);
    label8->setFont(valueFont);
    label8->setToolTip(maker::kAuthor);

    lang::markElement(addLabel(this, "Label10", lang::designText(lang::ids::address),
                               twipsRect(2880, 3240, 975, 255), highlightText, right),
                      lang::kLabel, lang::ids::address);
    auto* label11 = addLabel(this, "Label11", maker::kAddress, twipsRect(4080, 3240, 1695, 615), buttonFace);
    label11->setFont(valueFont);
    label11->setWordWrap(true);

    lang::markElement(addLabel(this, "Label5", lang::designText(lang::ids::country),
                               twipsRect(2880, 3960, 975, 255), window, right),
                      lang::kLabel, lang::ids::country);
    addLabel(this, "Label9", maker::kCountry, twipsRect(4080, 3960, 1935, 255), buttonFace)->setFont(valueFont);

    // The hand: a 32 x 32 pointer whose hot spot is the fingertip.
    imgHand_ = addPicture(this, "imgHand", QStringLiteral(":/pictures/hand.svg"), twipsRect(6240, 4440, 480, 480));
    imgHand_->hide();
    // The hand picture stays hidden and only lends its pixmap to the cursor, with the hot spot at
    // (12, 1); the pixmap is read after addPicture has set it.
    const QCursor hand(imgHand_->pixmap(), 12, 1);

    QFont linkFont = valueFont;
    linkFont.setUnderline(true);
    // The two links reach to the frame's inner edge, so that the mail
    // address fits.
    addLabel(this, "Label6", QStringLiteral("E-mail:"), twipsRect(2880, 4560, 975, 255), highlightText, right);
    label12_ = addLabel<LinkLabel>(this, "Label12", maker::kMailAddress, twipsRect(4080, 4560, 2760, 255),
                                   buttonFace);
    label12_->setFont(linkFont);
    label12_->setMouseIcon(hand);
    // fitToWidth runs after the underlined font is set, since it measures with the label's current
    // font.
    fitToWidth(label12_);
    connect(label12_, &LinkLabel::clicked, this, &AboutWindow::label12Click);

    addLabel(this, "Label7", QStringLiteral("WWW:"), twipsRect(2880, 4920, 975, 255), highlightText, right);
    label13_ = addLabel<LinkLabel>(this, "Label13", maker::kWebAddress, twipsRect(4080, 4920, 2760, 255),
                                   buttonFace);
    label13_->setFont(linkFont);
    label13_->setMouseIcon(hand);
    fitToWidth(label13_);
    connect(label13_, &LinkLabel::clicked, this, &AboutWindow::label13Click);

    addLabel(this, "Label14", maker::kOwnerNotice, twipsRect(600, 5640, 6015, 255), window,
             Qt::AlignHCenter | Qt::AlignTop);
    auto* label15 = addLabel(this, "Label15", lang::designText(lang::ids::rightsNotice),
                             twipsRect(360, 5880, 2175, 495), window);
    label15->setWordWrap(true);
    lang::markElement(label15, lang::kLabel, lang::ids::rightsNotice);

    cmdExit_ = new QPushButton(this);
    cmdExit_->setObjectName(QStringLiteral("cmdExit"));
    cmdExit_->setGeometry(twipsRect(4920, 5760, 1815, 495));
    cmdExit_->setIcon(QIcon(QStringLiteral(":/pictures/btn-close.svg")));
    cmdExit_->setIconSize(QSize(32, 24));
    cmdExit_->setToolTip(lang::designText(lang::ids::cmdExit));
    cmdExit_->setAutoDefault(false);
    cmdExit_->setDefault(false);
    cmdExit_->setStyleSheet(faceButtonStyle(palette().color(QPalette::Highlight)));
    lang::markElement(cmdExit_, lang::kCommandButton, lang::ids::cmdExit);
    connect(cmdExit_, &QPushButton::clicked, this, &QDialog::close);

    auto* image3 = addPicture(this, "Image3", QStringLiteral(":/pictures/logo.svg"), twipsRect(3000, 6000, 1095, 240));
    // A second setPicture at 73 x 16 pixels replaces the picture that addPicture set at the twips
    // size.
    setPicture(image3, QStringLiteral(":/pictures/logo.svg"), QSize(73, 16));

    // Close holds the focus when the window opens, and it is neither the default nor an
    // auto-default button.
    cmdExit_->setFocus();
    // The scale keys and WindowScale are attached last, after every control exists.
    addScaleKeys(this);
    WindowScale::instance().attach(this);
}

bool AboutWindow::load()
{
    // When checkAndTranslate fails, the version text is left unset and false goes back to the
    // caller.
    if (!translator_.checkAndTranslate(this))
        return false;
    lblVersion_->setText(about::versionText());
    return true;
}

void AboutWindow::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Esc counts; with any modifier the key goes on to QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // click() emits the button's clicked signal, which is connected to close.
        cmdExit_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AboutWindow::label12Click()
{
    // The subject uses the version as the label shows it, so it is empty when load has not run.
    about::openMailLink(*services_.shell, lblVersion_->text());
}

void AboutWindow::label13Click()
{
    about::openWebLink(*services_.shell);
}

} // namespace ui
