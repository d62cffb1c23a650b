/*
 * Draws each return as a rounded row and answers clicks and tooltips on it, all from the same
 * geometry. columns() splits the row width, actionRects() places the buttons inside the last
 * column, and painting, clicking and tooltips call both with the rectangle of the item, so what is
 * seen is what is hit. Positions are worked out left to right, and shown() converts them for the
 * direction of the view. The return is fetched from the model at each event; between events only
 * the row width and the theme widget are kept. A click changes nothing here: it is passed on as a
 * signal with the row and the action.
 */
#include "views/management/returns_tab_delegate.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/management/management_card_painter.h"
#include "views/management/product_form_fields.h"
#include "views/management/returns_tab_model.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/cell_mirror.h"

using namespace ManagementCardPainter;

namespace {

constexpr int kRowGap = 3; // half of the 6 between rows
// With the gap above and below, an item is 84 + 2 * 3 = 90 high. The vertical offsets in paint()
// are chosen for the 84, so changing it means moving them too.
constexpr int kRowHeight = 84;
constexpr int kEdge = 16;
constexpr int kSpacing = 10;
// DATE, N° RETOUR, (ARTICLE), REMBOURSEMENT, (FOURNISSEUR), STATUT STOCK, SUIVI, ACTIONS; 0 takes shares.
constexpr int kFixed[] = {140, 170, 0, 130, 0, 124, 224, 160};
// Both arrays are indexed by the Column enum and must keep its order and length. A column has
// either a fixed width or a share: article and supplier divide the free width 3 to 2.
constexpr int kShares[] = {0, 0, 3, 0, 2, 0, 0, 0};

QFont sized(const QFont& base, int pixels, bool bold = false, bool italic = false)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Gives null when the index belongs to another kind of model, such as a proxy placed in between;
// the callers then draw nothing or leave the event alone.
const ReturnsTabModel* modelOf(const QModelIndex& index)
{
    return qobject_cast<const ReturnsTabModel*>(index.model());
}

struct Painter {
    QPainter* p;
    const QStyleOptionViewItem& option;
    const QWidget* theme;

    // Text at a logical rectangle, elided to it.
    void text(const QRect& r, const QString& text, const QFont& font, const QColor& colour, Qt::Alignment align = Qt::AlignLeading) const
    {
        p->setFont(font);
        p->setPen(colour);
        CellMirror::drawTextAsPlaced(*p, shown(option, r), align | Qt::AlignVCenter, QFontMetrics(font).elidedText(text, Qt::ElideRight, r.width()));
    }
    // An icon glyph, then the text beside it; returns the width taken.
    int iconText(const QRect& r, const QString& icon, const QString& label, const QFont& font, const QColor& colour) const
    {
        QFont icons(MaterialIcons::fontFamily());
        icons.setPixelSize(15);
        p->setFont(icons);
        p->setPen(colour);
        p->drawText(shown(option, QRect(r.left(), r.top(), 18, r.height())), Qt::AlignCenter, MaterialIcons::named(icon).text());
        // The text starts 21 pixels in, past the 18 of the icon and a small gap. The width is held
        // at zero for cells narrower than that.
        const QRect rest(r.left() + 21, r.top(), std::max(0, r.width() - 21), r.height());
        text(rest, label, font, colour);
        return 21 + std::min(rest.width(), QFontMetrics(font).horizontalAdvance(label));
    }
    // A tinted tag sized to its text (icon optional), at most `maxWidth`.
    QRect tag(QPoint at, int maxWidth, const QString& icon, const QString& label, const QColor& colour, bool trailing = false) const
    {
        const QFont font = sized(option.font, 12, true);
        const int iconRoom = icon.isEmpty() ? 0 : 20;
        // A label 50 pixels wide gives a tag of 72 without an icon and 92 with one. The text area
        // further down is 56 in both cases, so the label is elided only when maxWidth cuts the
        // tag.
        const int width = std::min(maxWidth, QFontMetrics(font).horizontalAdvance(label) + iconRoom + 22);
        const QRect r(trailing ? at.x() - width : at.x(), at.y(), width, 24);
        const QRect s = shown(option, r);
        p->setPen(QPen(CartViews::withAlpha(colour, 0.35), 1));
        p->setBrush(CartViews::withAlpha(colour, 0.12));
        p->drawRoundedRect(QRectF(s).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        if (iconRoom) {
            QFont icons(MaterialIcons::fontFamily());
            icons.setPixelSize(14);
            p->setFont(icons);
            p->setPen(colour);
            p->drawText(shown(option, QRect(r.left() + 7, r.top(), 16, 24)), Qt::AlignCenter, MaterialIcons::named(icon).text());
        }
        // The 9 on the left and the 16 taken off the width belong with the 22 added above. Raising
        // these without raising the 22 would elide labels that now fit.
        text(QRect(r.left() + 9 + iconRoom, r.top(), r.width() - 16 - iconRoom, 24), label, font, colour);
        return r;
    }
};

struct Badge {
    QString icon;
    QColor colour;
};

Badge followUpBadge(const QString& code, const QWidget* theme)
{
    if (code == QLatin1String("refunded"))
        return {QStringLiteral("savings"), AppTheme::primaryGreenOf(theme)};
    if (code == QLatin1String("credit_note"))
        return {QStringLiteral("receipt_long"), AppTheme::accentBlueOf(theme)};
    if (code == QLatin1String("replaced"))
        return {QStringLiteral("swap_horiz"), ProductFormFields::violetOf(theme)};
    if (code == QLatin1String("loss"))
        return {QStringLiteral("cancel"), AppTheme::textMutedOf(theme)};
    // Any other code ends here, an unknown one included, so a row always has a badge.
    return {QStringLiteral("timer"), AppTheme::accentOrangeOf(theme)};
}

} // namespace

ReturnsTabDelegate::ReturnsTabDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void ReturnsTabDelegate::setRowWidth(int width)
{
    // The same floor is applied in columns(), so the size hint and the column layout agree for a
    // narrow table.
    _rowWidth = std::max(kMinimumWidth, width);
}

// At the minimum width of 1440, the edges and gaps take 102 and the fixed columns 948, which
// leaves 390: 234 for the article and 156 for the supplier. The columns then start at 16, 166,
// 346, 590, 730, 896, 1030 and 1264, and the last one ends at 1424, just before the right edge.
QList<QPair<int, int>> ReturnsTabDelegate::columns(int width)
{
    width = std::max(kMinimumWidth, width);
    int fixed = 2 * kEdge + kSpacing * (columnCount - 1);
    int shares = 0;
    for (int c = 0; c < columnCount; ++c) {
        fixed += kFixed[c];
        shares += kShares[c];
    }
    const int free = std::max(0, width - fixed);
    QList<QPair<int, int>> out;
    int x = kEdge;
    for (int c = 0; c < columnCount; ++c) {
        // Multiplying before dividing keeps the precision. The division rounds down, so at a width
        // of 1441 the free 391 still gives 234 and 156, and the spare pixel stays at the right.
        const int w = kShares[c] ? free * kShares[c] / shares : kFixed[c];
        out.append({x, w});
        x += w + kSpacing;
    }
    return out;
}

// The buttons are centred as a group, so a restocked row shows two in the middle of the column,
// not three with a hole. Callers must pass the full item rectangle and the current stock state, or
// the hits will miss the painted buttons.
QList<QPair<QRect, ReturnsTabDelegate::Action>> ReturnsTabDelegate::actionRects(const QRect& rowRect, bool restocked)
{
    const auto [left, width] = columns(rowRect.width()).at(actions);
    QList<Action> shown{Action::followUp};
    if (!restocked)
        shown << Action::reintegrate;
    shown << Action::printRma;
    const int total = int(shown.size()) * kButton + int(shown.size() - 1) * kButtonGap;
    int x = rowRect.left() + left + (width - total) / 2;
    // QRect::center() rounds down on an even height: for a row from 0 to 89 it gives 44 where the
    // middle is 45, and the 1 makes up for it.
    const int top = rowRect.center().y() - kButton / 2 + 1;
    QList<QPair<QRect, Action>> out;
    for (Action action : shown) {
        out.append({QRect(x, top, kButton, kButton), action});
        x += kButton + kButtonGap;
    }
    return out;
}

QString ReturnsTabDelegate::tooltipOf(Action action)
{
    switch (action) {
    case Action::followUp:
        return QStringLiteral("Suivi & Récupérer Argent Fournisseur");
    case Action::reintegrate:
        return QStringLiteral("Réintégrer en stock (remplacé par fournisseur)");
    case Action::printRma:
        return QStringLiteral("Imprimer Bon de Retour RMA");
    default:
        return QString();
    }
}

QSize ReturnsTabDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {_rowWidth, kRowHeight + 2 * kRowGap};
}

void ReturnsTabDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ReturnsTabModel* model = modelOf(index);
    if (!model)
        return;
    const ProductReturn r = model->returnAt(index.row());
    // The theme widget is held by a guarded pointer, so once it is destroyed the colours come from
    // the view instead.
    const QWidget* theme = _themeContext ? _themeContext.data() : option.widget;
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setLayoutDirection(option.direction);
    const QRect row = option.rect.adjusted(0, kRowGap, 0, -kRowGap);
    // The thicker frame needs the focus on the view itself as well as on the item, so it
    // disappears when the user moves to another field.
    const bool current = (option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus();
    p->setPen(QPen(current ? AppTheme::accentBlueOf(theme) : AppTheme::borderOf(theme), current ? 2 : 1));
    p->setBrush(index.row() % 2 ? AppTheme::panelRecessedOf(theme) : AppTheme::cardOf(theme));
    p->drawRoundedRect(QRectF(row).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);

    const Painter d{p, option, theme};
    const QList<QPair<int, int>> cols = columns(option.rect.width());
    // Columns are measured from the item rectangle and heights from the painted row, which starts
    // 3 pixels lower.
    const auto cell = [&](int c, int dy, int h) { return QRect(option.rect.left() + cols.at(c).first, row.top() + dy, cols.at(c).second, h); };
    const QFont bold = sized(option.font, 14, true);
    const QFont plain = sized(option.font, 13);
    const QFont small = sized(option.font, 12);
    const QColor ink = AppTheme::textOf(theme);
    const QColor muted = AppTheme::textMutedOf(theme);

    d.text(cell(date, 16, 22), r.created_at.toString(QStringLiteral("dd/MM/yyyy HH:mm")), plain, ink);
    d.iconText(cell(date, 42, 22), QStringLiteral("person"), r.cashier_name, small, muted);

    d.text(cell(ticket, 16, 22), r.id, bold, AppTheme::accentBlueOf(theme));
    d.iconText(cell(ticket, 42, 22), QStringLiteral("confirmation_number"), r.original_ticket_ref, small, muted);

    d.text(cell(article, 8, 22), r.product_label, bold, ink);
    const QRect refLine = cell(article, 32, 24);
    const QString quantity = QStringLiteral("Qté : ") + ReturnsTabModel::quantityText(r.quantity);
    // The 22 matches the padding that tag() adds, so the quantity is reserved its full width
    // before the reference gets the rest. In a 234 wide cell with a 40 wide quantity, the tag
    // takes 62 and the reference at most 234 - 62 - 8 = 164. A long reference is elided, and a
    // short one draws the tag closer.
    const int quantityWidth = QFontMetrics(sized(option.font, 12, true)).horizontalAdvance(quantity) + 22;
    const QRect refText(refLine.left(), refLine.top(), std::max(0, refLine.width() - quantityWidth - 8), 24);
    const QString ref = QStringLiteral("Réf : ") + r.product_ref;
    d.text(refText, ref, small, muted);
    const int refWidth = std::min(refText.width(), QFontMetrics(small).horizontalAdvance(ref));
    d.tag({refLine.left() + refWidth + 8, refLine.top()}, quantityWidth, QString(), quantity, AppTheme::accentBlueOf(theme));
    if (!r.reason.trimmed().isEmpty())
        d.text(cell(article, 58, 20), r.reason, sized(option.font, 12, false, true), AppTheme::accentOrangeOf(theme));

    const QRect refundCell = cell(refund, 14, 24);
    // QRect::right() is the last pixel inside the rectangle, so 1 is added to reach the true edge,
    // from which a trailing tag is measured leftwards.
    d.tag({refundCell.right() + 1, refundCell.top()}, refundCell.width(), QString(), QStringLiteral("-") + AppTheme::formatCurrency(r.total_refund_amount),
          AppTheme::accentRedOf(theme), true);
    d.text(cell(refund, 44, 20), QStringLiteral("Avoir Client"), small, muted, Qt::AlignTrailing);

    const QString supplierName = r.supplier_name.value_or(QString()).trimmed();
    if (!supplierName.isEmpty()) {
        d.iconText(cell(supplier, 8, 22), QStringLiteral("business"), supplierName, sized(option.font, 13, true), ink);
        // The code and the phone each on a line of their own, so that neither is cut.
        int line = 34;
        const QString code = r.supplier_code.value_or(QString()).trimmed();
        if (!code.isEmpty()) {
            d.text(cell(supplier, line, 20), QStringLiteral("Code : ") + code, small, muted);
            // With a code the phone goes to 56 and ends at 76, within the 84 of the row. Without
            // one it moves up to 34 and leaves no empty line.
            line += 22;
        }
        const QString phone = r.supplier_phone.value_or(QString()).trimmed();
        if (!phone.isEmpty())
            d.iconText(cell(supplier, line, 20), QStringLiteral("phone_iphone"), phone, small, AppTheme::primaryGreenOf(theme));
    } else {
        d.tag(cell(supplier, 28, 24).topLeft(), cols.at(supplier).second, QString(), QStringLiteral("Non assigné"), AppTheme::textSubtleOf(theme));
    }

    const QRect stockCell = cell(stock, 29, 24);
    if (r.is_restocked)
        d.tag(stockCell.topLeft(), stockCell.width(), QStringLiteral("check_circle"), QStringLiteral("En Stock"), AppTheme::primaryGreenOf(theme));
    else
        d.tag(stockCell.topLeft(), stockCell.width(), QStringLiteral("warning"), QStringLiteral("HORS STOCK"), AppTheme::accentOrangeOf(theme));

    const Badge badge = followUpBadge(r.supplier_tracking_status, theme);
    const QRect followCell = cell(followUp, 29, 24);
    d.tag(followCell.topLeft(), followCell.width(), badge.icon, ReturnsTabModel::badgeLabel(r), badge.colour);

    for (const auto& [rect, action] : actionRects(option.rect, r.is_restocked)) {
        const QColor colour = action == Action::followUp    ? AppTheme::primaryGreenOf(theme)
                              : action == Action::reintegrate ? AppTheme::accentBlueOf(theme)
                                                              : AppTheme::accentOrangeOf(theme);
        const QString icon = action == Action::followUp ? QStringLiteral("payments")
                             : action == Action::reintegrate ? QStringLiteral("inventory")
                                                             : QStringLiteral("print");
        paintButton(p, option, rect, colour, icon);
    }
    p->restore();
}

// Buttons act on release, not on press; every other event keeps the standard handling. A release
// outside the buttons returns false, so it is not reported as handled.
bool ReturnsTabDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const std::optional<QPoint> pos = leftRelease(event);
    const ReturnsTabModel* rows = modelOf(index);
    if (!pos || !rows)
        return false;
    for (const auto& [rect, action] : actionRects(option.rect, rows->returnAt(index.row()).is_restocked)) {
        if (shown(option, rect).contains(*pos)) {
            // Nothing of the row is read after the signal, because a receiver may open a dialog or
            // change the rows before it returns.
            emit actionTriggered(index.row(), action);
            return true;
        }
    }
    return false;
}

bool ReturnsTabDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const ReturnsTabModel* rows = modelOf(index);
    if (event->type() != QEvent::ToolTip || !rows)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const ProductReturn r = rows->returnAt(index.row());
    QString tip;
    for (const auto& [rect, action] : actionRects(option.rect, r.is_restocked))
        if (shown(option, rect).contains(event->pos()))
            tip = tooltipOf(action);
    // A button goes before its column. Elsewhere the tip gives the full text of the ticket,
    // article and supplier columns, whose painted text may be elided.
    if (tip.isEmpty()) {
        const QList<QPair<int, int>> cols = columns(option.rect.width());
        const auto inColumn = [&](int c) {
            return shown(option, QRect(option.rect.left() + cols.at(c).first, option.rect.top(), cols.at(c).second, option.rect.height()))
                .contains(event->pos());
        };
        if (inColumn(ticket))
            tip = r.id;
        else if (inColumn(article))
            tip = r.product_label;
        else if (inColumn(supplier))
            tip = r.supplier_name.value_or(QString());
    }
    // Reached with an empty tip too, over the other columns for instance, and the event still
    // counts as handled.
    showTip(event, view, tip);
    return true;
}
