/*
 * Builds one table's card as a frame of real child widgets, laid out in two rows, and turns taps
 * on its buttons into signals. All of it is set up in the constructor from a copy of the table and
 * the status to show; no method here refreshes the labels later, so a changed table needs a new
 * card. The static text and colour helpers need no card and can be called on their own. The count
 * travels one way: the stepper emits the total it wants, and the figure on the card stays as it
 * was.
 */
#include "views/restaurant/floor_plan_editor_table_card.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/floor_plan_table_model.h"
#include "views/restaurant/table_batch_shape_picker.h"
#include "views/restaurant/table_transfer_merge_list.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/eliding_label.h"

using namespace CartViews;

namespace {

// Ceiling for the total that plus may ask for. Minus has its own floor of one seat.
constexpr qint64 kMaxSeats = 24;

// The button shows only an icon, so the tooltip text doubles as its accessible name. One colour
// gives the whole look: the icon and the focus border at full strength, the rest as fainter shades
// of it.
QPushButton* squareButton(const QString& icon, const QColor& colour, const QString& tooltip, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    // In a QDialog a push button is auto-default unless told otherwise, and one of these could
    // then answer Enter instead of the dialog's own default button.
    button->setAutoDefault(false);
    button->setFixedSize(44, 44);
    button->setIcon(glyphIcon(icon, colour, 22));
    button->setIconSize(QSize(22, 22));
    button->setCursor(Qt::PointingHandCursor);
    // Pressed changes only the background and focus only the border, so a button that is both held
    // and focused shows both.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 10px; }"
                                         "QPushButton:pressed { background: %3; }"
                                         "QPushButton:focus { border: 2px solid %4; }")
                              .arg(colourText(withAlpha(colour, 0.10)), colourText(withAlpha(colour, 0.35)), colourText(withAlpha(colour, 0.22)),
                                   colourText(colour)));
    return button;
}

// Has no frame of its own because the stepper around it draws the shared one. The icon and focus
// colours are looked up from the parent, which therefore must not be null; the caller adds the
// tooltip.
QPushButton* stepButton(const QString& icon, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setFixedSize(44, 44);
    button->setIcon(glyphIcon(icon, AppTheme::textOf(parent), 20));
    button->setIconSize(QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 10px; }"
                                         "QPushButton:disabled { color: transparent; }"
                                         "QPushButton:focus { border: 2px solid %1; }")
                              .arg(colourText(AppTheme::accentBlueOf(parent))));
    return button;
}

} // namespace

QString FloorPlanEditorTableCard::seatText(qint64 seats)
{
    return seats <= 1 ? QStringLiteral("1 couvert") : QString::number(seats) + QStringLiteral(" couverts");
}

QString FloorPlanEditorTableCard::statusLabel(TableStatus status)
{
    return FloorPlanCard::statusLabelOf(status);
}

// The same lookup, with the same second argument, as the list delegate's statusColour(), so a
// status has one tint in both places.
QColor FloorPlanEditorTableCard::statusColour(TableStatus status)
{
    return TableTransferCandidateModel::statusColour(status, true);
}

FloorPlanEditorTableCard::FloorPlanEditorTableCard(const RestaurantTable& table, TableStatus shownStatus, bool compact, QWidget* parent)
    : QFrame(parent)
    , _table(table)
{
    // The style sheet below selects by this name. With a plain QFrame or QWidget selector the
    // border and background would also land on the children.
    setObjectName(QStringLiteral("editorTableCard"));
    setProperty("tableId", table.id);
    setFixedHeight(kHeight);
    // The tint and the pill follow `shownStatus`, not the status inside `table`, since the two may
    // differ.
    const QColor tint = statusColour(shownStatus);
    setStyleSheet(QStringLiteral("#editorTableCard { background: %1; border: 1px solid %2; border-radius: 14px; }")
                      .arg(colourText(withAlpha(tint, 0.07)), colourText(withAlpha(tint, 0.40))));
    const int inner = compact ? 6 : 10;
    auto* column = new QVBoxLayout(this);
    // The fixed height of 112, less 16 of margins, 6 of spacing and 44 of buttons, leaves at most
    // 46 for the top row, whose badge takes 40.
    column->setContentsMargins(compact ? 8 : 12, 8, compact ? 8 : 12, 8);
    column->setSpacing(6);

    auto* top = new QHBoxLayout();
    top->setSpacing(inner);
    auto* badge = new QLabel(this);
    badge->setObjectName(QStringLiteral("editorCardBadge"));
    badge->setFixedSize(40, 40);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(TableFormLook::shapeIcon(table.shape, tint, 24).pixmap(24, 24));
    // A radius of 20 is half the 40 pixel side, which makes the badge of a round table a full
    // circle; other shapes get rounded corners.
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                             .arg(colourText(withAlpha(tint, 0.16)))
                             .arg(table.shape == TableShape::round ? 20 : 9));
    top->addWidget(badge);
    auto* titles = new QVBoxLayout();
    titles->setSpacing(0);
    auto* name = new ElidingLabel(QStringLiteral("Table ") + table.name, this);
    name->setObjectName(QStringLiteral("editorCardName"));
    // An ignored width keeps the text's own length out of the layout: a long name gets the room
    // left over instead of widening the card or pushing the pill out.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont nameFont = name->font();
    nameFont.setBold(true);
    nameFont.setPixelSize(15);
    name->setFont(nameFont);
    name->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(AppTheme::textOf(this))));
    titles->addWidget(name);
    auto* detail = new ElidingLabel(TableFormLook::shapeLabel(table.shape) + QStringLiteral(" • ") + seatText(table.seats), this);
    detail->setObjectName(QStringLiteral("editorCardDetail"));
    detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    detail->setStyleSheet(QStringLiteral("color: %1; background: transparent; font-size: 12px;").arg(colourText(AppTheme::textMutedOf(this))));
    titles->addWidget(detail);
    top->addLayout(titles, 1);
    auto* pill = new QLabel(statusLabel(shownStatus), this);
    pill->setObjectName(QStringLiteral("editorCardStatus"));
    pill->setAlignment(Qt::AlignCenter);
    pill->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 11px; padding: 3px 10px; font-size: 12px; font-weight: 700;")
                            .arg(colourText(tint), colourText(withAlpha(tint, 0.14))));
    // Aligned to the top, the pill keeps its natural height; without it the pill would stretch
    // over the whole row.
    top->addWidget(pill, 0, Qt::AlignTop);
    column->addLayout(top);

    auto* bottom = new QHBoxLayout();
    bottom->setSpacing(inner);
    auto* stepper = new QFrame(this);
    stepper->setObjectName(QStringLiteral("editorSeatStepper"));
    // Selected by name again, so that the frame surrounds the capsule and not the labels and
    // buttons inside it.
    stepper->setStyleSheet(QStringLiteral("#editorSeatStepper { background: %1; border: 1px solid %2; border-radius: 12px; }")
                               .arg(colourText(AppTheme::cardOf(this)), colourText(AppTheme::borderOf(this))));
    auto* stepRow = new QHBoxLayout(stepper);
    stepRow->setContentsMargins(0, 0, 0, 0);
    stepRow->setSpacing(0);
    _minus = stepButton(QStringLiteral("remove"), QStringLiteral("editorSeatMinus"), stepper);
    _minus->setToolTip(QStringLiteral("Une place de moins"));
    // One seat is the lowest count, so the button starts disabled there, and at zero as well.
    _minus->setEnabled(table.seats > 1);
    auto* seats = new QLabel(QString::number(table.seats) + QStringLiteral(" pl."), stepper);
    seats->setObjectName(QStringLiteral("editorSeatCount"));
    seats->setAlignment(Qt::AlignCenter);
    // The minimum width stops a short count such as "2 pl." from narrowing the capsule and drawing
    // plus closer to minus.
    seats->setMinimumWidth(compact ? 44 : 56);
    seats->setFont(figuresFont(seats->font(), 14, true));
    seats->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(colourText(AppTheme::textOf(this))));
    _plus = stepButton(QStringLiteral("add"), QStringLiteral("editorSeatPlus"), stepper);
    _plus->setToolTip(QStringLiteral("Une place de plus"));
    stepRow->addWidget(_minus);
    stepRow->addWidget(seats);
    stepRow->addWidget(_plus);
    bottom->addWidget(stepper);
    // Takes up the spare width, which keeps the stepper at the leading edge and the three buttons
    // at the trailing one.
    bottom->addStretch(1);
    // This object name ends with the table's id, so the button can be found among several cards;
    // the names of the other two are the same on every card.
    auto* duplicate = squareButton(QStringLiteral("content_copy"), AppTheme::primaryGreenOf(this), QStringLiteral("Dupliquer la table"),
                                   QStringLiteral("editor_duplicate_table_") + table.id, this);
    auto* edit = squareButton(QStringLiteral("edit"), AppTheme::accentBlueOf(this), QStringLiteral("Modifier la table"),
                              QStringLiteral("editorEditTable"), this);
    auto* remove = squareButton(QStringLiteral("delete"), AppTheme::accentRedOf(this), QStringLiteral("Supprimer la table"),
                                QStringLiteral("editorDeleteTable"), this);
    bottom->addWidget(duplicate);
    bottom->addWidget(edit);
    bottom->addWidget(remove);
    column->addLayout(bottom);

    // Captured by value: every tap on this card counts from the seats it was built with. Two quick
    // taps on plus at 4 both ask for 5, not for 5 and then 6.
    const qint64 current = table.seats;
    connect(_minus, &QPushButton::clicked, this, [this, current] {
        playClick(this);
        // Holds the floor even if the button gets enabled from outside through minusButton(): no
        // request goes below 1.
        if (current > 1)
            emit seatsRequested(current - 1);
    });
    connect(_plus, &QPushButton::clicked, this, [this, current] {
        playClick(this);
        // From 6 seats this asks for 7. At 24 the sum of 25 is clamped, so the request is for 24
        // again, and a listener must accept a count equal to the present one.
        emit seatsRequested(std::clamp<qint64>(current + 1, 1, kMaxSeats));
    });
    // This signal and the two below carry no table; a listener that serves several cards has to
    // take it from table() of the sender.
    connect(duplicate, &QPushButton::clicked, this, [this] {
        playClick(this);
        emit duplicateRequested();
    });
    connect(edit, &QPushButton::clicked, this, [this] {
        playClick(this);
        emit editRequested();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        playClick(this);
        emit deleteRequested();
    });
}
