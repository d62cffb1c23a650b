/*
 * Keeps a strip of buttons glued to the bottom of one list row and turns taps into signals. A
 * caller gets its flags from shownFor, passes them with the line to showLine, and heightFor tells
 * how much room the row must have for them. The row number, course and line id saved by showLine
 * are what later taps and placements work from. Every move goes through place, which runs at once
 * or by a zero-delay timer once the list has settled. It hides the strip whenever the row is gone
 * or too low to hold it.
 */
#include "views/restaurant/widgets/order_panel_line_actions.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "models/cart_item.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// These values set the layout margins in the constructor and are summed in heightFor, so the fixed
// height and the real layout stay equal.
constexpr int kTopMargin = 2;
constexpr int kBottomMargin = 10;
constexpr int kRowSpacing = 6;
// The same on both sides, so that the rows mirror whole under a right-to-left language.
constexpr int kSideMargin = 12;

QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

// A touch button of the rows: 44 high, a light tint of its accent (or the card colour), a
// visible border when it has the focus.
QPushButton* actionButton(QWidget* parent, const char* name, const QString& text, const QString& icon, const std::optional<QColor>& accent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumHeight(OrderPanelLineActions::kButtonHeight);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    // Without an accent the button takes the text, card and border colours of its parent's theme.
    const QColor ink = accent.value_or(AppTheme::textOf(parent));
    const QColor ground = accent ? withAlpha(*accent, 0.12) : AppTheme::cardOf(parent);
    const QColor edge = accent ? withAlpha(*accent, 0.35) : AppTheme::borderOf(parent);
    if (!icon.isEmpty()) {
        button->setIcon(glyphIcon(icon, ink, 18));
        button->setIconSize(QSize(18, 18));
    }
    // The focus rule only changes the border, so a button that is both pressed and focused keeps
    // its pressed ground.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; padding: 2px 6px;"
                                         " font-size: 12px; font-weight: 600; }"
                                         "QPushButton:pressed { background: %4; }"
                                         "QPushButton:focus { border: 2px solid %5; }")
                              .arg(colourText(ground), colourText(ink), colourText(edge), colourText(withAlpha(ink, 0.22)),
                                   colourText(AppTheme::accentBlueOf(parent))));
    return button;
}

} // namespace

OrderPanelLineActions::Shown OrderPanelLineActions::shownFor(const CartItem& line, bool tableService, bool discountAllowed, bool holdAndFire)
{
    Shown shown;
    shown.discount = discountAllowed;
    // A comp is never taken back from here.
    shown.comp = !line.isComp;
    // A line with nothing left for the kitchen can no longer be held. `held` is passed on as it is
    // and only picks the caption, so it never opens the second row by itself.
    shown.hold = tableService && holdAndFire && !line.isFullySentToKitchen();
    shown.held = line.isHeld;
    shown.course = tableService;
    return shown;
}

// One row takes 2 + 44 + 10 = 56 pixels, two take 56 + 6 + 44 = 106. Table service always sets
// `course`, so its lines from shownFor get 106.
int OrderPanelLineActions::heightFor(const Shown& shown)
{
    return kTopMargin + kButtonHeight + (shown.secondRow() ? kRowSpacing + kButtonHeight : 0) + kBottomMargin;
}

// The viewport is the parent, so the rectangles from visualRect can be used as they are in place,
// and the strip is destroyed with the viewport. `list` must not be null.
OrderPanelLineActions::OrderPanelLineActions(QListView* list)
    : QWidget(list->viewport())
    , _list(list)
{
    setObjectName(QStringLiteral("orderLineActions"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSideMargin, kTopMargin, kSideMargin, kBottomMargin);
    column->setSpacing(kRowSpacing);

    auto* first = new QHBoxLayout;
    first->setSpacing(6);
    const QColor red = rgb(OrderPanelStyle::red);
    const QColor violet = rgb(OrderPanelStyle::violet);
    _minus = actionButton(this, "orderLineMinus", QString(), QStringLiteral("remove"), std::nullopt);
    _minus->setToolTip(QStringLiteral("−"));
    _minus->setAccessibleName(QStringLiteral("−"));
    _plus = actionButton(this, "orderLinePlus", QString(), QStringLiteral("add"), std::nullopt);
    _plus->setToolTip(QStringLiteral("+"));
    _plus->setAccessibleName(QStringLiteral("+"));
    // The two squares and the bin have a fixed width; "Options" has the only stretch and takes
    // what is left.
    for (QPushButton* square : {_minus, _plus})
        square->setFixedWidth(52);
    _options = actionButton(this, "orderLineOptions", QStringLiteral("Options"), QStringLiteral("tune"), AppTheme::accentBlueOf(this));
    _delete = actionButton(this, "orderLineDelete", QString(), QStringLiteral("delete"), red);
    _delete->setFixedWidth(52);
    _delete->setToolTip(QStringLiteral("Supprimer cet article"));
    _delete->setAccessibleName(QStringLiteral("Supprimer cet article"));
    first->addWidget(_minus);
    first->addWidget(_plus);
    first->addWidget(_options, 1);
    first->addWidget(_delete);
    column->addLayout(first);

    _second = new QWidget(this);
    auto* second = new QHBoxLayout(_second);
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(6);
    _discount = actionButton(_second, "orderLineDiscount", QStringLiteral("Remise"), QStringLiteral("percent"), std::nullopt);
    _comp = actionButton(_second, "orderLineComp", QStringLiteral("Offert"), QStringLiteral("card_giftcard"), violet);
    _hold = actionButton(_second, "orderLineHold", QStringLiteral("En attente"), QStringLiteral("pause_circle"), violet);
    _courseButton = actionButton(_second, "orderLineCourse", QStringLiteral("Cours"), QStringLiteral("layers"), std::nullopt);
    _courseButton->setToolTip(QStringLiteral("Changer l'ordre d'envoi"));
    for (QPushButton* button : {_discount, _comp, _hold, _courseButton}) {
        // Ignored lets a button shrink below its caption's hint, so the widths follow the
        // stretches alone. The 1 given here holds until showLine sets real ones.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        second->addWidget(button, 1);
    }
    column->addWidget(_second);

    // The lambdas read _row at the time of the tap, so one set of connections serves whatever row
    // is shown.
    connect(_minus, &QPushButton::clicked, this, [this] { emit decrementTapped(_row); });
    connect(_plus, &QPushButton::clicked, this, [this] { emit incrementTapped(_row); });
    connect(_options, &QPushButton::clicked, this, [this] { emit optionsTapped(_row); });
    connect(_delete, &QPushButton::clicked, this, [this] { emit deleteTapped(_row); });
    connect(_discount, &QPushButton::clicked, this, [this] { emit discountTapped(_row); });
    connect(_comp, &QPushButton::clicked, this, [this] { emit compTapped(_row); });
    connect(_hold, &QPushButton::clicked, this, [this] { emit holdTapped(_row); });
    connect(_courseButton, &QPushButton::clicked, this, &OrderPanelLineActions::openCourseMenu);

    // The rows follow their row: a scroll moves it, a new width or a new layout of the rows
    // (a line above that grew, one removed) puts it elsewhere.
    _placeLater.setSingleShot(true);
    // Zero delay means the next turn of the event loop, after the code that changed the list has
    // returned.
    _placeLater.setInterval(0);
    connect(&_placeLater, &QTimer::timeout, this, &OrderPanelLineActions::place);
    // A scroll is followed at once so that the strip doesn't trail behind its row. The other
    // changes wait for the timer, as the list may not have laid out its rows yet.
    connect(_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &OrderPanelLineActions::place);
    connect(_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, &OrderPanelLineActions::schedulePlace);
    _list->viewport()->installEventFilter(this);
    // The connections are made to the model the list has now, so it must be set on the list before
    // this widget is built.
    if (QAbstractItemModel* model = _list->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &OrderPanelLineActions::schedulePlace);
        connect(model, &QAbstractItemModel::rowsInserted, this, &OrderPanelLineActions::schedulePlace);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &OrderPanelLineActions::schedulePlace);
        connect(model, &QAbstractItemModel::dataChanged, this, &OrderPanelLineActions::schedulePlace);
        connect(model, &QAbstractItemModel::layoutChanged, this, &OrderPanelLineActions::schedulePlace);
    }
    // An explicit hide keeps the strip from appearing along with its parent before showLine is
    // called.
    hide();
}

void OrderPanelLineActions::showLine(int row, const CartItem& line, const Shown& shown)
{
    if (row < 0) {
        hideLine();
        return;
    }
    _row = row;
    _shown = shown;
    _course = line.course;
    // A line without an id gives an empty string here, and courseChosen then carries that.
    _lineId = line.lineId.value_or(QString()).trimmed();
    _discount->setVisible(shown.discount);
    _comp->setVisible(shown.comp);
    _hold->setVisible(shown.hold);
    // Both captions send the same holdTapped; the receiver has to tell holding from releasing by
    // the line's state.
    _hold->setText(shown.held ? QStringLiteral("Libérer") : QStringLiteral("En attente"));
    _hold->setIcon(glyphIcon(shown.held ? QStringLiteral("send") : QStringLiteral("pause_circle"), rgb(OrderPanelStyle::violet), 18));
    _courseButton->setVisible(shown.course);
    // Shared out by what each caption needs, so that "En attente" stays whole on a narrow panel.
    auto* second = static_cast<QBoxLayout*>(_second->layout());
    // This must follow setText, since the hint depends on the caption. Hints of 60 and 120 share
    // the width one to two; hidden buttons take no room whatever their stretch.
    for (int i = 0; i < second->count(); ++i)
        if (QWidget* button = second->itemAt(i)->widget())
            second->setStretch(i, button->sizeHint().width());
    _second->setVisible(shown.secondRow());
    // The height has to be set before place, which computes the position from height().
    setFixedHeight(heightFor(shown));
    // The first call may find the row still at its folded height and hide the strip; the delayed
    // one tries again after the list has laid out its rows.
    place();
    schedulePlace();
}

// Resetting _row matters as much as hiding: a placement still waiting in the timer would otherwise
// show the strip again.
void OrderPanelLineActions::hideLine()
{
    _row = -1;
    hide();
}

void OrderPanelLineActions::schedulePlace()
{
    // Starting a running timer restarts it, so a burst of model signals ends in a single place.
    _placeLater.start();
}

// For a row 163 high at the top of the viewport and a strip of 106, bottom() is 162 and the strip
// starts at 56. It covers pixels 56 to 161 and leaves 162 to the divider.
void OrderPanelLineActions::place()
{
    QAbstractItemModel* model = _list->model();
    // After a removal or a reset the saved row may lie past the end of the model.
    if (_row < 0 || !model || _row >= model->rowCount()) {
        hide();
        return;
    }
    const QRect rowRect = _list->visualRect(model->index(_row, 0));
    // A row no higher than the strip hasn't been unfolded, and the strip would cover its text.
    if (!rowRect.isValid() || rowRect.height() <= height()) {
        hide();
        return;
    }
    // The rows sit in the bottom of the row, above its 1-pixel divider.
    const QRect target(0, rowRect.bottom() - height(), _list->viewport()->width(), height());
    if (geometry() != target)
        setGeometry(target);
    // Raising is only needed when the strip comes back into view, not at each scroll step.
    if (!isVisible()) {
        show();
        raise();
    }
}

bool OrderPanelLineActions::eventFilter(QObject* watched, QEvent* event)
{
    // A filter runs before the viewport handles the event itself, hence the second, delayed
    // placement. The event is passed on, not consumed.
    if (watched == _list->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange)) {
        place();
        schedulePlace();
    }
    return QWidget::eventFilter(watched, event);
}

void OrderPanelLineActions::openCourseMenu()
{
    // popup returns at once, so the strip may move to another line while the menu is open. The row
    // and id are copied here so that the choice still names the line the menu was opened on.
    const int row = _row;
    const QString lineId = _lineId;
    auto* menu = new QMenu(_courseButton);
    menu->setObjectName(QStringLiteral("orderLineCourseMenu"));
    // The menu deletes itself when closed; without this, each opening would leave one more child
    // on the button.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const CourseType type : {CourseType::starter, CourseType::main, CourseType::dessert, CourseType::drinks, CourseType::side}) {
        const OrderPanelStyle::Course course = OrderPanelStyle::course(type);
        QAction* action = menu->addAction(glyphIcon(course.icon, rgb(course.colour), 18), course.shortLabel);
        action->setData(int(type));
        // Bold marks the line's course as it was at the last showLine.
        if (type == _course) {
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
        }
        connect(action, &QAction::triggered, this, [this, row, lineId, type] { emit courseChosen(row, lineId, type); });
    }
    menu->popup(_courseButton->mapToGlobal(QPoint(0, _courseButton->height())));
}
