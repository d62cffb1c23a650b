/*
 * Shows a modal dialog that asks how many covers a table opens with and closes with one answer or
 * none. The constructor stacks a header, a keypad, a group row and a last button in a scroll area.
 * The buttons and digit keys that pick a count meet in choose(), which stores the answer before
 * accepting; the close button only rejects, so the answer stays empty. The group row works on one
 * shared count, and refreshGroup() brings its label and step buttons back in line after each step.
 * The seat key remembered while the keypad is built gets the focus when the dialog is shown.
 */
#include "views/restaurant/floor_cover_picker_window.h"

#include <algorithm>

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/services/sound_service.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;
using CartViews::withAlpha;

namespace {

// Green marks the key equal to the table's seat count; blue serves the header icon, the group
// button and the focus ring of the plain keys.
const QColor kSeatGreen(0x05, 0x96, 0x69);
const QColor kGroupBlue(0x25, 0x63, 0xEB);

} // namespace

// The group count starts from the table's seats, held within 9 to 30: 4 seats give 9, 12 give 12
// and 50 give 30. The clamp runs in qint64 before the cast to int, so an outsized seat count
// cannot be cut to a wrong number.
FloorCoverPickerWindow::FloorCoverPickerWindow(const RestaurantTable& table, QWidget* parent)
    : QDialog(parent)
    , _group(std::max<int>(int(std::clamp<qint64>(table.seats, 0, kGroupMax)), kGroupMin))
{
    setObjectName(QStringLiteral("floorCoverPicker"));
    setWindowTitle(QStringLiteral("Table ") + table.name);
    setModal(true);

    // Without a parent the primary screen is measured, and without any screen a height of 800 is
    // assumed.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->availableGeometry().height() : 800;
    // Leaves 32 pixels of the screen's height free, within 240 to 560: 768 available gives 736,
    // cut to 560, while 500 gives 468. Content taller than that scrolls.
    setMaximumSize(380, std::clamp(screenHeight - 32, 240, 560));

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("floorCoverPickerBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 16, 18, 18);
    column->setSpacing(12);
    column->addWidget(buildHeader(table));
    column->addWidget(buildCountGrid(table));
    column->addWidget(buildGroupRow());

    QPushButton* none = makeButton(QStringLiteral("coverPickNone"), QStringLiteral("Ouvrir sans couverts"));
    none->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2;"
                                       " border-radius: 10px; padding: 0 12px; font-weight: 600; }"
                                       "QPushButton:focus { border: 2px solid %3; }")
                            .arg(colourText(AppTheme::textOf(this)), colourText(AppTheme::borderStrongOf(this)),
                                 colourText(kGroupBlue)));
    // Answers one cover and not an empty value, which is kept for a dialog closed without a
    // choice.
    connect(none, &QPushButton::clicked, this, [this] { choose(1); });
    column->addWidget(none);

    // The body is handed over once its layout is filled, and the scroll area owns it from then on.
    // With the horizontal bar off, the content has to fit the dialog's width.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // Opens at the content's height plus 4, never above the maximum set earlier: a body of 600
    // asks for 604 and gets 560.
    resize(380, std::min(maximumHeight(), body->sizeHint().height() + 4));
}

// The widgets start without a parent and get one when their layout is placed, so the theme colours
// are asked of the dialog itself.
QWidget* FloorCoverPickerWindow::buildHeader(const RestaurantTable& table)
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    auto* icon = new QLabel;
    icon->setPixmap(glyphIcon(QStringLiteral("group"), kGroupBlue, 24).pixmap(24, 24));
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;").arg(colourText(withAlpha(kGroupBlue, 0.12))));
    row->addWidget(icon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Table ") + table.name);
    title->setObjectName(QStringLiteral("coverPickerTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: bold; color: %1;").arg(colourText(AppTheme::textOf(this))));
    // An unwrapped long table name would ask for more width than the dialog has. Ignoring the
    // label's width hint lets it shrink to the room left between icon and close button, and the
    // end of the name is cut off.
    title->setWordWrap(false);
    title->setMinimumWidth(0);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* subtitle = new QLabel(QStringLiteral("Nombre de couverts"));
    subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    texts->addWidget(title);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);

    auto* close = new QPushButton;
    close->setObjectName(QStringLiteral("coverPickerClose"));
    close->setToolTip(QStringLiteral("Fermer"));
    close->setIcon(glyphIcon(QStringLiteral("close"), AppTheme::textMutedOf(this), 22));
    close->setFixedSize(44, 44);
    // A push button inside a QDialog answers Enter unless told otherwise; without this line Enter
    // could close the question instead of picking a count.
    close->setAutoDefault(false);
    close->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 22px; }"
                                        "QPushButton:focus, QPushButton:hover { background: %1; }")
                             .arg(colourText(AppTheme::chipBgOf(this))));
    // Leaves _answer untouched, so the caller reads none.
    connect(close, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        reject();
    });
    row->addWidget(close, 0, Qt::AlignTop);
    return header;
}

// Gives the buttons of the keypad, the group row and the last line one minimum height for touch.
// The button has no parent yet: the layout it is added to passes it to its holder, so the caller
// must place it.
QPushButton* FloorCoverPickerWindow::makeButton(const QString& name, const QString& text)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setMinimumHeight(52);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Lays out the keys 1 to 8 and singles out the one equal to the table's seats. A table of 4 gets a
// green 4; with 0 or 12 seats no key stands out and _seatButton stays null.
QWidget* FloorCoverPickerWindow::buildCountGrid(const RestaurantTable& table)
{
    auto* holder = new QWidget;
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    const QString plain = QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                                         " border-radius: 12px; font-size: 20px; font-weight: bold; }"
                                         "QPushButton:focus { border: 2px solid %4; }")
                              .arg(colourText(AppTheme::chipBgOf(this)), colourText(AppTheme::textOf(this)),
                                   colourText(AppTheme::borderOf(this)), colourText(kGroupBlue));
    // Text, border and focus ring share %2, so one green fills all three. As the ring has the
    // border's colour, focus shows by its width, 3 instead of 2.
    const QString seat = QStringLiteral("QPushButton { background: %1; color: %2; border: 2px solid %2;"
                                        " border-radius: 12px; font-size: 20px; font-weight: bold; }"
                                        "QPushButton:focus { border: 3px solid %2; }")
                             .arg(colourText(withAlpha(kSeatGreen, 0.14)), colourText(kSeatGreen));
    QPushButton* seatButton = nullptr;
    for (int n = 1; n <= 8; ++n) {
        QPushButton* button = makeButton(QStringLiteral("coverPick%1").arg(n), QString::number(n));
        const bool isSeatCount = table.seats == n;
        button->setStyleSheet(isSeatCount ? seat : plain);
        button->setProperty("seatCount", isSeatCount);
        // n is captured by value, since the loop is long over when the key is tapped.
        connect(button, &QPushButton::clicked, this, [this, n] { choose(n); });
        // Four keys per row: 4 lands in row 0, column 3, and 5 in row 1, column 0.
        grid->addWidget(button, (n - 1) / 4, (n - 1) % 4);
        if (isSeatCount)
            seatButton = button;
    }
    // Enter picks the table's own seat count when it has one on the keypad.
    if (seatButton) {
        seatButton->setDefault(true);
        _seatButton = seatButton;
    }
    return holder;
}

// Builds the minus button, the group button and the plus button around the shared count; the
// middle one takes the spare width.
QWidget* FloorCoverPickerWindow::buildGroupRow()
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QString stepStyle = QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                             "QPushButton:disabled { background: transparent; }"
                                             "QPushButton:focus { border: 2px solid %3; }")
                                  .arg(colourText(AppTheme::chipBgOf(this)), colourText(AppTheme::borderOf(this)),
                                       colourText(kGroupBlue));
    _minus = makeButton(QStringLiteral("coverGroupMinus"), QString());
    _minus->setToolTip(QStringLiteral("Moins"));
    _minus->setIcon(glyphIcon(QStringLiteral("remove"), AppTheme::textOf(this), 22));
    _plus = makeButton(QStringLiteral("coverGroupPlus"), QString());
    _plus->setToolTip(QStringLiteral("Plus"));
    _plus->setIcon(glyphIcon(QStringLiteral("add"), AppTheme::textOf(this), 22));
    for (QPushButton* step : {_minus, _plus}) {
        step->setFixedWidth(52);
        step->setStyleSheet(stepStyle);
    }
    connect(_minus, &QPushButton::clicked, this, [this] { stepGroup(-1); });
    connect(_plus, &QPushButton::clicked, this, [this] { stepGroup(+1); });

    _groupButton = makeButton(QStringLiteral("coverGroupButton"), QString());
    _groupButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 12px;"
                                               " font-size: 15px; font-weight: bold; padding: 0 10px; }"
                                               "QPushButton:focus { border: 2px solid %2; }")
                                    .arg(colourText(kGroupBlue), colourText(AppTheme::textOf(this))));
    // Reads _group at the moment of the tap, so the answer follows the latest step.
    connect(_groupButton, &QPushButton::clicked, this, [this] { choose(_group); });

    row->addWidget(_minus);
    row->addWidget(_groupButton, 1);
    row->addWidget(_plus);
    // Must come after the three buttons are created, as it writes to each of them.
    refreshGroup();
    return holder;
}

// The answer is stored before accept(), which ends the dialog and lets the caller read it. The
// count is not checked here: the callers pass 1 to 8, or a group count already held within its
// limits.
void FloorCoverPickerWindow::choose(int covers)
{
    SoundService::instance().playClick();
    _answer = covers;
    accept();
}

// The clamp holds the limits even if a step comes at the edge: 30 plus 1 stays 30.
void FloorCoverPickerWindow::stepGroup(int delta)
{
    SoundService::instance().playClick();
    _group = std::clamp(_group + delta, kGroupMin, kGroupMax);
    refreshGroup();
}

// At 9 the minus button is disabled, at 30 the plus button. The 10 and 29 are kGroupMin + 1 and
// kGroupMax - 1 written out, so they have to change together with those limits.
void FloorCoverPickerWindow::refreshGroup()
{
    _groupButton->setText(QStringLiteral("Groupe · %1 couv.").arg(_group));
    _minus->setEnabled(_group >= 10);
    _plus->setEnabled(_group <= 29);
}

// Enter goes to a focused button before the default one, so the seat key takes the focus as well.
// Without such a key the focus is left to QDialog.
void FloorCoverPickerWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (_seatButton)
        _seatButton->setFocus(Qt::OtherFocusReason);
}

// Picks a count from a digit key; the digit codes follow one another, so Key_5 minus Key_0 gives
// 5. The keypad modifier is not excluded, so the numeric pad works too. Digits 0 and 9, Ctrl or
// Alt combinations and the remaining keys go to QDialog, which handles Escape and Enter.
void FloorCoverPickerWindow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_1 && key <= Qt::Key_8 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        choose(key - Qt::Key_0);
        return;
    }
    QDialog::keyPressEvent(event);
}
