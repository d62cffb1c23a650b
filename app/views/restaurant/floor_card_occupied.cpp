/*
 * Builds the card's widgets once, in the constructor, then refills them in place on each showTable
 * call. The three build steps stack header, check preview and actions in one column and wire the
 * buttons. The button handlers capture the card and read `_table` and `_figures` when tapped, so
 * one wiring serves whichever table was shown last. showTable stores its arguments, works out the
 * figures, lets restyle() renew the theme colours, and only then fills in texts, icons and
 * visibility.
 */
#include "views/restaurant/floor_card_occupied.h"

#include <exception>

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "views/restaurant/floor_card_preview.h"
#include "views/restaurant/floor_card_quick_op.h"
#include "views/restaurant/floor_plan_table_model.h"
#include "views/restaurant/floor_plan_workspace.h"
#include "views/restaurant/floor_ready_badge.h"
#include "views/restaurant/floor_table_check.h"
#include "views/restaurant/table_action_dialog.h"
#include "views/restaurant/table_transfer_merge_dialog.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace FloorCardLook;

namespace {

// Statuses without a case of their own, such as occupied, share the "group" glyph. A table whose
// dishes are ready never gets here for its icon: showTable picks a bell glyph first.
QString statusGlyph(TableStatus status)
{
    switch (status) {
    case TableStatus::kitchenSent:
        return QStringLiteral("soup_kitchen");
    case TableStatus::billRequested:
        return QStringLiteral("receipt_long");
    case TableStatus::paidCleaning:
        return QStringLiteral("auto_awesome");
    default:
        return QStringLiteral("group");
    }
}

} // namespace

// The order of the three build calls is the order down the card, as each appends to the same
// column. Nothing about a table is filled in here; that waits for showTable.
FloorCardOccupied::FloorCardOccupied(FloorPlanWorkspace& workspace, QWidget* parent)
    : Frame(parent)
    , _workspace(workspace)
{
    setObjectName(QStringLiteral("floorCardOccupied"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    buildHeader(column);
    buildPreview(column);
    buildActions(column);
}

// The title has to exist before it is added to `titles`, and both rows are filled before
// `_head.build` receives them with the outer column. The stepper keys are wired last, after that
// build.
void FloorCardOccupied::buildHeader(QVBoxLayout* column)
{
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    _icon = new QLabel(this);
    _icon->setObjectName(QStringLiteral("floorCardStatusIcon"));
    _icon->setFixedSize(44, 44);
    _icon->setAlignment(Qt::AlignCenter);
    header->addWidget(_icon, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    // The name on a line of its own and the chips under it: a long name or the ready badge
    // never widen the inspector.
    _head.makeTitle(this);
    titles->addWidget(_head.title);
    auto* chipRow = new QHBoxLayout;
    chipRow->setSpacing(6);
    _chip = chip(QStringLiteral("floorCardStatusChip"), this);
    _readyBadge = new FloorReadyBadge(false, this);
    chipRow->addWidget(_chip);
    chipRow->addWidget(_readyBadge);
    chipRow->addStretch(1);
    titles->addLayout(chipRow);
    _head.build(column, header, titles, 44, _workspace.restaurant(), this);
    // The new count is derived from the covers last shown, and the handler leaves `_figures`
    // alone: the label changes only with the next showTable. With 3 covers shown, minus asks for
    // 2; with 1 shown it does nothing, so a table never drops to zero guests from here.
    onTap(_head.minus, [this] {
        if (_figures.covers > 1)
            _workspace.updateGuestCount(_table, int(_figures.covers - 1));
    });
    onTap(_head.plus, [this] { _workspace.updateGuestCount(_table, int(_figures.covers + 1)); });
}

// The list and the "Ouvrez la table" hint take the same place in the column. Both are created here
// and showTable makes exactly one of them visible, depending on whether the check has lines.
void FloorCardOccupied::buildPreview(QVBoxLayout* column)
{
    auto* headingRow = new QHBoxLayout;
    _previewHeading = new QLabel(QStringLiteral("APERÇU DE LA NOTE"), this);
    _toSend = chip(QStringLiteral("floorCardToSend"), this);
    headingRow->addWidget(_previewHeading);
    headingRow->addStretch(1);
    headingRow->addWidget(_toSend);
    column->addLayout(headingRow);

    _lines = new FloorCardPreviewList(this);
    column->addWidget(_lines);
    _empty = new QLabel(QStringLiteral("Ouvrez la table pour ajouter des articles"), this);
    _empty->setObjectName(QStringLiteral("floorCardEmptyPreview"));
    _empty->setWordWrap(true);
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setMinimumHeight(40);
    column->addWidget(_empty);

    _totalDivider = divider(this);
    column->addWidget(_totalDivider);
    auto* totalRow = new QHBoxLayout;
    _totalCaption = new QLabel(QStringLiteral("Total TTC"), this);
    _total = new QLabel(this);
    _total->setObjectName(QStringLiteral("floorCardTotal"));
    totalRow->addWidget(_totalCaption);
    totalRow->addStretch(1);
    totalRow->addWidget(_total);
    column->addLayout(totalRow);
}

// The order action comes first, then a two by two grid of quick operations, then payment, and the
// freeing of the table last, behind its own divider.
void FloorCardOccupied::buildActions(QVBoxLayout* column)
{
    _open = filledButton(QStringLiteral("floorCardOpen"), QStringLiteral("Ouvrir / Commander"), QStringLiteral("restaurant_menu"), kBlue, 54, this);
    onTap(_open, [this] { _workspace.enterTable(_table); });
    column->addWidget(_open);

    auto* tiles = new QGridLayout;
    tiles->setSpacing(8);
    _kitchen = new FloorCardQuickOp(QStringLiteral("floorCardKitchen"), kBlue, QStringLiteral("soup_kitchen"), QStringLiteral("Cuisine"), this);
    _bill = new FloorCardQuickOp(QStringLiteral("floorCardBill"), kViolet, QStringLiteral("receipt_long"), QStringLiteral("Addition"), this);
    _split = new FloorCardQuickOp(QStringLiteral("floorCardSplit"), kAmber, QStringLiteral("call_split"), QStringLiteral("Diviser"), this);
    _transfer = new FloorCardQuickOp(QStringLiteral("floorCardTransfer"), kTeal, QStringLiteral("swap_horiz"), QStringLiteral("Transférer"), this);
    onTap(_kitchen, [this] {
        TableActionDialog::dispatchTableOrderToKitchen(_workspace.cart(), this, _workspace.restaurant(), _table);
    });
    onTap(_bill, [this] { TableActionDialog::printTablePreBill(_workspace.cart(), this, _workspace.restaurant(), _table); });
    onTap(_split, [this] { split(); });
    // exec() runs its own event loop until the dialog closes, so the card may be redrawn
    // meanwhile. The handler reads nothing from the card after that.
    onTap(_transfer, [this] {
        TableTransferMergeDialog dialog(_table, _workspace.restaurant(), window());
        dialog.exec();
    });
    tiles->addWidget(_kitchen, 0, 0);
    tiles->addWidget(_bill, 0, 1);
    tiles->addWidget(_split, 1, 0);
    tiles->addWidget(_transfer, 1, 1);
    column->addLayout(tiles);

    // Created without a text: showTable writes the amount into it, or hides it when there is
    // nothing to pay.
    _settle = filledButton(QStringLiteral("floorCardSettle"), QString(), QStringLiteral("payments"), kGreen, 56, this);
    onTap(_settle, [this] { settle(); });
    column->addWidget(_settle);

    _freeDivider = divider(this);
    column->addWidget(_freeDivider);
    _free = new QPushButton(this);
    _free->setObjectName(QStringLiteral("floorCardFreeTable"));
    _free->setMinimumHeight(48);
    _free->setIconSize(QSize(20, 20));
    onTap(_free, [this] {
        // A copy: a redraw during the question refills `_table`.
        const RestaurantTable table = _table;
        // The card may be destroyed while the question is open. The notice needs window(), a call
        // on the card, so the error path checks this pointer first; the log line uses only the
        // local copy of the table.
        const QPointer<QWidget> self(this);
        try {
            TableActionDialog::confirmAndClearTable(_workspace.cart(), this, _workspace.restaurant(), table, _figures.total);
        } catch (const std::exception& error) {
            qWarning() << "[FloorCard] table not cleared:" << table.id << error.what();
            if (self)
                CartViews::showNotice(window(), QStringLiteral("La table ") + table.name + QStringLiteral(" n'a pas pu être libérée."),
                                      CartViews::NoticeTone::error, 3000);
        }
    });
    column->addWidget(_free);
}

// Works for a first fill and for a refill alike. The order matters at the top: the figures are
// computed before anything displays them, and restyle() runs before the icon key is compared,
// because it may clear that key.
void FloorCardOccupied::showTable(const RestaurantTable& table, TableStatus status, bool ready, const std::optional<OrderTab>& tab,
                                  const QString& floorName)
{
    // Kept for the taps that come later: split() takes the items from `_tab`, and settle() passes
    // `_floorName` on when it opens the table's check.
    _table = table;
    _status = status;
    _ready = ready;
    _tab = tab;
    _floorName = floorName;
    _figures = figuresOf(table, tab, _workspace.cart().settings());
    restyle();

    // Ready dishes outrank the status for the icon and the border, which turn green and thicker
    // (1.8 instead of 1). The chip below still shows the plain status in its own colour.
    const QColor accent = ready ? kGreen : FloorTableCheck::statusColour(status);
    setBorder(ready ? kGreen : AppTheme::borderOf(this), ready ? 1.8 : 1.0);
    // Glyph and colour together identify the drawn icon, for example "ready#059669". The pixmap
    // and its stylesheet are rebuilt only when this key changes.
    const QString iconKey = (ready ? QStringLiteral("ready") : statusGlyph(status)) + accent.name();
    if (iconKey != _iconKey) {
        _iconKey = iconKey;
        _icon->setPixmap(glyphIcon(ready ? QStringLiteral("notifications_active") : statusGlyph(status), accent, 24).pixmap(24, 24));
        // The alpha must survive into the stylesheet, hence HexArgb: the ready green at alpha 36
        // becomes "#24059669", while a plain name() would drop the alpha and give a solid square.
        QColor tint = accent;
        tint.setAlpha(36);
        _icon->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 10px; }").arg(tint.name(QColor::HexArgb)));
    }
    setText(_head.title, QStringLiteral("Table ") + table.name);
    setChip(_chip, FloorPlanCard::statusLabelOf(status), FloorTableCheck::statusColour(status));
    _readyBadge->setVisible(ready);
    setText(_head.subtitle, subtitleOf(table, floorName));

    setText(_head.covers, QString::number(_figures.covers));
    // Same limit as the check in the minus handler; keep the two together.
    _head.minus->setEnabled(_figures.covers > 1);

    _toSend->setVisible(_figures.toSend > 0);
    if (_figures.toSend > 0)
        setChip(_toSend, QString::number(_figures.toSend) + QStringLiteral(" à envoyer"), kAmber);
    // `tab` is dereferenced only under hasLines, so figuresOf must not report lines for a table
    // without a check.
    QList<FloorCardPreviewLine> lines;
    if (_figures.hasLines)
        for (const CartItem& item : tab->items)
            lines << FloorCardPreviewLine::of(item);
    _lines->setLines(lines);
    _lines->setVisible(_figures.hasLines);
    _empty->setVisible(!_figures.hasLines);
    setText(_total, AppTheme::formatCurrency(_figures.total));

    // Sending to the kitchen depends on lines, splitting and paying on an amount. A check whose
    // lines add up to 0 can still go to the kitchen, but cannot be split and shows no payment
    // button.
    _kitchen->setEnabled(_figures.hasLines);
    _split->setEnabled(_figures.total > 0);
    const bool payable = _figures.total > 0;
    _settle->setVisible(payable);
    if (payable)
        setText(_settle, QStringLiteral("Encaisser · ") + AppTheme::formatCurrency(_figures.total));

    const bool cleaning = status == TableStatus::paidCleaning;
    setText(_free, cleaning ? QStringLiteral("Table Propre (Remettre Libre)") : QStringLiteral("Libérer / Table Propre"));
    const QString freeIcon = cleaning ? QStringLiteral("check_circle") : QStringLiteral("auto_awesome");
    // The glyph name is remembered on the button itself. It is enough as a key because each glyph
    // has one fixed colour here: check_circle is green, auto_awesome red.
    if (_free->property("glyph").toString() != freeIcon) {
        _free->setProperty("glyph", freeIcon);
        _free->setIcon(glyphIcon(freeIcon, cleaning ? kGreen : kRed, 20));
    }
}

// Sets the colours that follow the theme. `_head.restyle` decides for the whole card: when it
// returns false, none of the stylesheets below are set again, which spares a repolish at each
// redraw.
void FloorCardOccupied::restyle()
{
    if (!_head.restyle(this))
        return;
    const QColor text = AppTheme::textOf(this);
    const QColor muted = AppTheme::textMutedOf(this);
    _previewHeading->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 11px; font-weight: 800; letter-spacing: 1px; }").arg(muted.name()));
    _empty->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 13px; font-style: italic; }").arg(muted.name()));
    _totalCaption->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 14px; font-weight: 700; }").arg(text.name()));
    _total->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 18px; font-weight: 800; }").arg(text.name()));
    for (QFrame* line : {_totalDivider, _freeDivider})
        line->setStyleSheet(QStringLiteral("QFrame { background: %1; border: none; }").arg(AppTheme::borderOf(this).name()));
    _free->setStyleSheet(outlinedSheet(this));
    // Emptying the key makes showTable draw the status icon again right after this call, even when
    // status and colour are the same.
    _iconKey.clear();
    update();
}
