/*
 * Builds the white tool strip: a 5-pixel spacer, a fixed, non-movable QToolBar, and a sunken line
 * below it. Buttons are SpeedButton actions whose QToolButton is styled after insertion: no focus,
 * a minimum size, bold navy captions. layOutWindow places a strip, or its holder, above a
 * stretching client area.
 */
#include "framework/ToolStrip.h"

#include "framework/SpeedButton.h"

#include <QFrame>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace framework {

namespace {

const QColor kStripColour(Qt::white);
const QColor kCaptionColour(0x00, 0x00, 0x80); // navy

} // namespace

ToolStrip::ToolStrip(QWidget *parent, int buttonHeight) : QWidget(parent), buttonHeight_(buttonHeight)
{
    setObjectName(QStringLiteral("Panel_ToolBar"));
    setAutoFillBackground(true);
    QPalette strip = palette();
    strip.setColor(QPalette::Window, kStripColour);
    strip.setColor(QPalette::Button, kStripColour);
    setPalette(strip);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel_TopToolBar = new QWidget(this);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);
    layout->addWidget(Panel_TopToolBar);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    // The toolbar's minimum height comes from buttonHeight_; with the default 26 it is 48 pixels.
    ToolBar1->setMinimumHeight(buttonHeight_ + 22); // an empty strip keeps its height
    ToolBar1->setAutoFillBackground(true);
    ToolBar1->setPalette(strip);
    ToolBar1->layout()->setContentsMargins(2, 0, 2, 0);
    ToolBar1->layout()->setSpacing(1);
    layout->addWidget(ToolBar1);

    // A one-pixel widget added first, so buttons appended later come after it.
    Panel_Separator_1 = new QWidget(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedWidth(1);
    ToolBar1->addWidget(Panel_Separator_1);

    layout->addSpacing(3);
    Bevel_Panel = new QFrame(this);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(Bevel_Panel);
}

SpeedButton *ToolStrip::addButton(const QString &caption, const QString &hint, widgets::IconId icon, QAction *before)
{
    auto *button = new SpeedButton(this);
    button->setCaption(caption);
    button->setHint(hint);
    button->setIcon(widgets::icon(icon));
    ToolBar1->insertAction(before, button);
    // The tool button exists only after the action is inserted; without one, the action keeps its
    // text and icon unstyled.
    if (auto *tool = qobject_cast<QToolButton *>(ToolBar1->widgetForAction(button))) {
        tool->setFocusPolicy(Qt::NoFocus);
        // Button height of the original strip, plus room for the picture above the caption.
        tool->setMinimumSize(70, buttonHeight_ + 20);
        tool->setAutoRaise(true);
        QFont captionFont = tool->font();
        captionFont.setBold(true);
        tool->setFont(captionFont);
        QPalette captions = tool->palette();
        captions.setColor(QPalette::Active, QPalette::ButtonText, kCaptionColour);
        captions.setColor(QPalette::Inactive, QPalette::ButtonText, kCaptionColour);
        tool->setPalette(captions);
    }
    return button;
}

QAction *ToolStrip::addDivider(QAction *before)
{
    return ToolBar1->insertSeparator(before);
}

QAction *ToolStrip::addGap(int width, QAction *before)
{
    auto *gap = new QWidget(ToolBar1);
    gap->setFixedWidth(width);
    return ToolBar1->insertWidget(before, gap);
}

// fitCaptions measures the button with each caption in turn and keeps the widest sizeHint, never
// less than `minimum`. It then restores the shown caption and fixes that width.
void ToolStrip::fitCaptions(QAction *button, const QStringList &captions, int minimum)
{
    QWidget *tool = ToolBar1->widgetForAction(button);
    if (!tool)
        return;
    const QString shown = button->iconText();
    int width = minimum;
    for (const QString &caption : captions) {
        button->setIconText(caption);
        width = std::max(width, tool->sizeHint().width());
    }
    button->setIconText(shown);
    tool->setFixedWidth(width);
}

QWidget *layOutWindow(QWidget *window, QWidget *top)
{
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    auto *client = new QWidget(window);
    client->setObjectName(QStringLiteral("ClientArea"));
    // Stretch factor 1 gives the client area all the height the top panel does not take.
    layout->addWidget(client, 1);
    return client;
}

} // namespace framework
