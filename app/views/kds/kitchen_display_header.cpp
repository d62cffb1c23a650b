/*
 * Builds two forms of the top band at once, a wide one and a phone one, and keeps both in a stack
 * that shows one at a time. setState copies the state, picks the page and refreshes the labels and
 * buttons of both forms, so switching page needs no further filling. setClock is the light path
 * for the time alone. Taps leave as signals, straight from the buttons or through the phone menu,
 * which is built from the stored state each time it is asked for.
 */
#include "views/kds/kitchen_display_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "views/kds/kitchen_display_colors.h"
#include "views/kds/kitchen_display_widgets.h"
#include "views/sales_screen/glyph_icon.h"

using namespace KitchenColors;
using KitchenDisplayFormat::LayoutClass;

namespace {

QPushButton* touchButton(const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setIconSize(QSize(20, 20));
    return button;
}

// An unlit button shows its icon in grey, whatever its own colour; colour and lit also go to the
// shared style so that frame and icon follow the same state.
void setTouch(QPushButton* button, const QString& text, const QString& iconName, QRgb colour, bool lit)
{
    button->setText(text);
    button->setIcon(glyphIcon(iconName, QColor::fromRgba(lit ? colour : grey), 20));
    KitchenWidgets::styleTouchButton(button, colour, lit);
}

QString pillCss(int count)
{
    // Blue while tickets are active, green at zero. The frame and background are the same colour
    // at lower alpha, and the text takes a lighter shade of it.
    const QRgb colour = count > 0 ? blue : green;
    return QStringLiteral("background:%1;border:1px solid %2;border-radius:14px;color:%3;font-weight:800;font-size:14px;padding:4px 12px;")
        .arg(css(colour, 0.18), css(colour, 0.65), css(colour == blue ? lightBlue : 0xFF4ADE80));
}

QString clockCss(int px)
{
    // The fixed-width font keeps the digits from shifting as the seconds change. The three colours
    // go in through one arg call; px needs its own because that overload takes strings only, and
    // it then fills %4, the one marker left.
    return QStringLiteral("background:%1;border:1px solid %2;border-radius:10px;color:%3;font-size:%4px;font-weight:800;padding:6px 12px;"
                          "font-family:'DejaVu Sans Mono';")
        .arg(css(dim), css(dimBorder), css(text))
        .arg(px);
}

QToolButton* phoneButton(const QString& objectName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setFixedSize(44, 44);
    button->setIconSize(QSize(24, 24));
    button->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:1px solid %2;border-radius:10px;}QToolButton:focus{border:2px solid %3;}")
                              .arg(css(dim), css(dimBorder), css(lightBlue)));
    return button;
}

} // namespace

KitchenDisplayHeader::KitchenDisplayHeader(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("kdsHeader"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _stack = new QStackedWidget(this);
    // The order of these two calls fixes the page numbers setState relies on: 0 for the wide form,
    // 1 for the phone form. Both are built here, so the setters can use the widgets of either form
    // without testing for null.
    _stack->addWidget(_buildWide());
    _stack->addWidget(_buildPhone());
    column->addWidget(_stack);
}

QString KitchenDisplayHeader::screensLabel(const KitchenHeaderState& state)
{
    // Outside the wide layout the text stays short, whatever the network does. In the wide one a
    // connection to a master wins over a running server, so a screen that is both shows "LAN" and
    // not its client count; a server with 3 clients alone gives "ÉCRANS (3)".
    if (state.layout != LayoutClass::wide)
        return QStringLiteral("ÉCRANS");
    if (state.connectedToMaster)
        return QStringLiteral("ÉCRANS • LAN");
    if (state.serverRunning)
        return QStringLiteral("ÉCRANS (%1)").arg(state.clientCount);
    return QStringLiteral("ÉCRANS");
}

QWidget* KitchenDisplayHeader::_buildWide()
{
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("kdsWideHeader"));
    band->setFixedHeight(58);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(10);
    auto* badge = KitchenWidgets::icon(QStringLiteral("soup_kitchen"), 0xFFFFFFFF, 24, band);
    badge->setFixedSize(40, 40);
    // setStyleSheet replaces the whole sheet, so the one the icon came with is read first and the
    // badge background added to its end.
    badge->setStyleSheet(badge->styleSheet() + QStringLiteral("background:%1;border-radius:10px;").arg(css(green)));
    row->addWidget(badge);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    _title = new QLabel(band);
    _title->setObjectName(QStringLiteral("kdsTitle"));
    _title->setStyleSheet(QStringLiteral("color:%1;font-size:18px;font-weight:900;").arg(css(text)));
    _thresholds = new QLabel(band);
    _thresholds->setObjectName(QStringLiteral("kdsThresholds"));
    _thresholds->setStyleSheet(QStringLiteral("color:%1;font-size:12px;font-weight:600;").arg(css(muted)));
    titles->addWidget(_title);
    titles->addWidget(_thresholds);
    row->addLayout(titles);
    _count = new QLabel(band);
    _count->setObjectName(QStringLiteral("kdsCountPill"));
    row->addWidget(_count);

    // The actions sit in their own scroll area, which takes the width left over by the title and
    // the exit button. When the window is too narrow for them they scroll sideways instead of
    // forcing the band wider.
    auto* scroll = new QScrollArea(band);
    scroll->setObjectName(QStringLiteral("kdsHeaderActions"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none;}QScrollBar:horizontal{height:6px;background:transparent;margin:0;}QScrollBar::handle:horizontal{background:rgba(148,163,184,90);border-radius:3px;min-width:40px;}QScrollBar::add-line:horizontal,QScrollBar::sub-line:horizontal{width:0;}"));
    auto* actions = new QWidget;
    actions->setObjectName(QStringLiteral("kdsHeaderActionsRow"));
    // The rule names the row by its object name because a bare declaration would be passed on to
    // the buttons inside it.
    actions->setStyleSheet(QStringLiteral("#kdsHeaderActionsRow{background:transparent;}"));
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(8);
    // A leading stretch pushes the actions to the right edge when there is room to spare.
    actionRow->addStretch(1);
    _sound = touchButton(QStringLiteral("kdsSound"), actions);
    _undo = touchButton(QStringLiteral("kdsUndo"), actions);
    _recall = touchButton(QStringLiteral("kdsRecall"), actions);
    _screens = touchButton(QStringLiteral("kdsScreens"), actions);
    _clock = new QLabel(actions);
    _clock->setObjectName(QStringLiteral("kdsClock"));
    _clock->setStyleSheet(clockCss(18));
    // The casts give the list one element type; a braced list of mixed pointer types can't be
    // deduced in a range for.
    for (QWidget* w : {static_cast<QWidget*>(_sound), static_cast<QWidget*>(_undo), static_cast<QWidget*>(_recall), static_cast<QWidget*>(_screens), static_cast<QWidget*>(_clock)})
        actionRow->addWidget(w);
    scroll->setWidget(actions);
    row->addWidget(scroll, 1);

    // A child of the band and not of the scrolling row, so the way out stays in view however far
    // the actions are scrolled. Its look doesn't depend on the state, so it is styled once here
    // and setState leaves it alone.
    auto* exit = touchButton(QStringLiteral("kdsExit"), band);
    exit->setText(QStringLiteral("QUITTER"));
    exit->setIcon(glyphIcon(QStringLiteral("logout"), QColor::fromRgba(exitRed), 20));
    exit->setMinimumHeight(48);
    exit->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:1px solid %2;border-radius:10px;color:%3;font-weight:800;font-size:14px;padding:0 14px;}"
                                       "QPushButton:focus{border:2px solid %4;}")
                            .arg(css(dim), css(exitRed, 0.5), css(text), css(lightBlue)));
    row->addWidget(exit);

    // Signals are connected to signals: a tap is passed on as it is and changes nothing in the
    // header. The buttons look different only once a new state comes in through setState.
    connect(_sound, &QPushButton::clicked, this, &KitchenDisplayHeader::soundClicked);
    connect(_undo, &QPushButton::clicked, this, &KitchenDisplayHeader::undoClicked);
    connect(_recall, &QPushButton::clicked, this, &KitchenDisplayHeader::recallClicked);
    connect(_screens, &QPushButton::clicked, this, &KitchenDisplayHeader::screensClicked);
    connect(exit, &QPushButton::clicked, this, &KitchenDisplayHeader::exitClicked);
    return band;
}

QWidget* KitchenDisplayHeader::_buildPhone()
{
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("kdsPhoneHeader"));
    band->setFixedHeight(56);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    auto* back = phoneButton(QStringLiteral("kdsBack"), band);
    back->setIcon(glyphIcon(QStringLiteral("arrow_back"), QColor::fromRgba(exitRed), 24));
    back->setToolTip(QStringLiteral("QUITTER"));
    row->addWidget(back);
    auto* title = new QLabel(QStringLiteral("CUISINE KDS"), band);
    title->setObjectName(QStringLiteral("kdsPhoneTitle"));
    title->setStyleSheet(QStringLiteral("color:%1;font-size:15px;font-weight:900;").arg(css(text)));
    row->addWidget(title);
    _phoneCount = new QLabel(band);
    _phoneCount->setObjectName(QStringLiteral("kdsPhoneCount"));
    row->addWidget(_phoneCount);
    // The stretch splits the band: back, title and count on the left, sound, clock and menu on the
    // right. Undo, recall and screens have no button in this form and are reached through the
    // menu.
    row->addStretch(1);
    _phoneSound = phoneButton(QStringLiteral("kdsPhoneSound"), band);
    row->addWidget(_phoneSound);
    _phoneClock = new QLabel(band);
    _phoneClock->setObjectName(QStringLiteral("kdsPhoneClock"));
    _phoneClock->setStyleSheet(clockCss(16));
    row->addWidget(_phoneClock);
    _phoneMenu = phoneButton(QStringLiteral("kdsPhoneMenu"), band);
    _phoneMenu->setIcon(glyphIcon(QStringLiteral("menu"), QColor::fromRgba(text), 24));
    _phoneMenu->setToolTip(QStringLiteral("Actions cuisine"));
    row->addWidget(_phoneMenu);
    connect(back, &QToolButton::clicked, this, &KitchenDisplayHeader::exitClicked);
    connect(_phoneSound, &QToolButton::clicked, this, &KitchenDisplayHeader::soundClicked);
    connect(_phoneMenu, &QToolButton::clicked, this, &KitchenDisplayHeader::_openPhoneMenu);
    return band;
}

QMenu* KitchenDisplayHeader::phoneMenu()
{
    // The menu is rebuilt on each call so that its entries match the present state. The pointer
    // returned by an earlier call is dead from here on; the header owns the new menu, and callers
    // must not delete it.
    delete _menu;
    _menu = new QMenu(this);
    _menu->setObjectName(QStringLiteral("kdsPhoneActions"));
    _menu->setStyleSheet(QStringLiteral("QMenu{background:%1;border:1px solid %2;color:%3;font-size:15px;font-weight:700;}"
                                        "QMenu::item{padding:12px 20px;}QMenu::item:selected{background:%4;}")
                             .arg(css(card), css(dimBorder), css(text), css(blue, 0.35)));
    _menu->addAction(glyphIcon(QStringLiteral("history"), QColor::fromRgba(recallBlue), 20), QStringLiteral("RAPPEL (%1)").arg(_state.servedCount), this,
                     &KitchenDisplayHeader::recallClicked);
    // Undo is left out when nothing has been served, as in the wide form where its button is
    // hidden. Recall stays in the list even with a count of 0.
    if (_state.servedCount >= 1)
        _menu->addAction(glyphIcon(QStringLiteral("undo"), QColor::fromRgba(amber), 20), QStringLiteral("ANNULER DERNIER"), this, &KitchenDisplayHeader::undoClicked);
    const bool live = _state.networkActive();
    _menu->addAction(glyphIcon(live ? QStringLiteral("router") : QStringLiteral("grid_view"), QColor::fromRgba(live ? green : recallBlue), 20),
                     _state.connectedToMaster ? QStringLiteral("ÉCRANS • LAN") : QStringLiteral("ÉCRANS"), this, &KitchenDisplayHeader::screensClicked);
    _menu->addAction(glyphIcon(_state.darkSkin ? QStringLiteral("light_mode") : QStringLiteral("dark_mode"), QColor::fromRgba(text), 20),
                     _state.darkSkin ? QStringLiteral("MODE CLAIR") : QStringLiteral("MODE SOMBRE"), this, &KitchenDisplayHeader::themeClicked);
    return _menu;
}

void KitchenDisplayHeader::_openPhoneMenu()
{
    QMenu* menu = phoneMenu();
    // popup returns at once, unlike exec, so the taps arrive later through the signals tied to the
    // actions. The menu opens at the lower left corner of its button.
    menu->popup(_phoneMenu->mapToGlobal(QPoint(0, _phoneMenu->height())));
}

void KitchenDisplayHeader::setClock(const QString& clock)
{
    // The time is stored in the state as well as shown. Otherwise the next setState with that same
    // time would differ from _state and restyle the whole header for nothing.
    _state.clock = clock;
    _clock->setText(clock);
    _phoneClock->setText(clock);
}

void KitchenDisplayHeader::setState(const KitchenHeaderState& state)
{
    // A first state made of default values equals the default _state, so without _stateSet it
    // would be skipped and the labels would stay empty.
    if (_stateSet && state == _state)
        return;
    _stateSet = true;
    _state = state;
    const bool wide = state.layout == LayoutClass::wide;
    // Compact and wide share page 0 and differ in their texts, such as "ANNULER" against "ANNULER
    // DERNIER".
    _stack->setCurrentIndex(state.layout == LayoutClass::phone ? 1 : 0);
    _title->setText(wide ? QStringLiteral("ÉCRAN CUISINE (KDS)") : QStringLiteral("CUISINE KDS"));
    _thresholds->setText(QStringLiteral("Alerte %1m • Urgent %2m").arg(state.warningMinutes).arg(state.urgentMinutes));
    _count->setText(KitchenDisplayFormat::activeCountText(state.activeCount));
    _count->setStyleSheet(pillCss(state.activeCount));
    _phoneCount->setText(QString::number(state.activeCount));
    _phoneCount->setStyleSheet(pillCss(state.activeCount));

    setTouch(_sound, QStringLiteral("SON"), state.soundOn ? QStringLiteral("notifications_active") : QStringLiteral("block"), green, state.soundOn);
    setTouch(_undo, wide ? QStringLiteral("ANNULER DERNIER") : QStringLiteral("ANNULER"), QStringLiteral("undo"), amber, true);
    // At zero served tickets undo disappears while recall stays, unlit, as "RAPPEL (0)".
    _undo->setVisible(state.servedCount > 0);
    setTouch(_recall, QStringLiteral("RAPPEL (%1)").arg(state.servedCount), QStringLiteral("history"), recallBlue, state.servedCount > 0);
    const bool live = state.networkActive();
    setTouch(_screens, screensLabel(state), live ? QStringLiteral("router") : QStringLiteral("grid_view"), live ? green : recallBlue, true);
    _phoneSound->setIcon(glyphIcon(state.soundOn ? QStringLiteral("notifications_active") : QStringLiteral("block"), QColor::fromRgba(state.soundOn ? green : grey), 24));
    _phoneSound->setToolTip(state.soundOn ? QStringLiteral("Couper le son") : QStringLiteral("Activer le son"));
    setClock(state.clock);
}
