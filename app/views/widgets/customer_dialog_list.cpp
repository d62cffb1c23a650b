/*
 * Holds the customers shown in the picker's list and draws each one as a card with its own
 * buttons. The model owns the rows, the selected id and the point value; the delegate keeps a
 * pointer to the model and reads customers from it directly while painting. Button areas come from
 * three rectangle functions shared by painting, tooltips and clicks, so what is drawn and what
 * reacts stay in step. A press arms a row, and a release on the same row becomes an edit,
 * statement or select signal carrying the row number.
 */
#include "views/widgets/customer_dialog_list.h"

#include <cmath>
#include <utility>

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include "config/app_theme.h"
#include "utils/rounding.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/cell_mirror.h"
#include "views/widgets/second_tap_filter.h"

using namespace CartViews;

namespace {

// An absent value and one made only of spaces both come out empty, so callers need a single
// isEmpty() test.
QString trimmed(const std::optional<QString>& t)
{
    return t.value_or(QString()).trimmed();
}

} // namespace

CustomerDialogListModel::CustomerDialogListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int CustomerDialogListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(_customers.size());
}

QVariant CustomerDialogListModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, for which customer() returns null, so this lookup is harmless
    // before the validity test.
    const Customer* c = customer(index.row());
    if (!index.isValid() || !c)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return c->name;
    case CustomerIdRole:
        return c->id;
    case SelectedRole:
        // An id of 0 or below means no selection, so a customer whose id is 0 is not marked by the
        // default state.
        return _selectedId > 0 && c->id == _selectedId;
    default:
        return QVariant();
    }
}

// Replaces the whole list inside a model reset, which makes views drop their current row and
// stored indexes. The selected id is kept, so the same customer is marked again if the new list
// contains them. Pointers obtained earlier from customer() must not be used after this.
void CustomerDialogListModel::setCustomers(const QList<Customer>& customers)
{
    beginResetModel();
    _customers.assign(customers.cbegin(), customers.cend());
    endResetModel();
}

void CustomerDialogListModel::setSelectedId(qint64 id)
{
    if (id == _selectedId)
        return;
    _selectedId = id;
    // The signal spans every row because both the old and the new selection must be redrawn, and
    // their positions are not tracked. An empty list has no first or last index to report.
    if (!_customers.empty())
        emit dataChanged(index(0), index(int(_customers.size()) - 1), { SelectedRole });
}

// No role carries this value and no signal is sent: the delegate reads it when it builds the
// points badge, so a change shows at the next repaint.
void CustomerDialogListModel::setPointValue(double value)
{
    _pointValue = value;
}

// Returns a pointer into the model's own storage, or null when the row is out of range. Use it at
// once and do not keep it across setCustomers().
const Customer* CustomerDialogListModel::customer(int row) const
{
    if (row < 0 || row >= int(_customers.size()))
        return nullptr;
    return &_customers.at(size_t(row));
}

QString CustomerDialogListModel::formatPoints(double points)
{
    const double r = std::round(points);
    // Values that would print with a zero decimal are shown whole: 12.04 is 0.04 from 12 and gives
    // "12", while 12.5 is 0.5 from 13 and gives "12,5".
    if (std::abs(points - r) < 0.05)
        return QString::number(qint64(r));
    QString text = Rounding::fixedText(points, 1);
    text.replace(u'.', u',');
    return text;
}

// Joins only the parts that are filled in. A company lists ICE, town, then phone; an individual
// lists phone, then town, with a fixed phrase when both are missing. A company with nothing filled
// in yields an empty line.
QString CustomerDialogListModel::detailsLine(const Customer& c)
{
    QStringList parts;
    const QString town = trimmed(c.town);
    const QString phone = trimmed(c.phone);
    if (c.isParticulier == 0) {
        if (!trimmed(c.ice).isEmpty())
            parts << QStringLiteral("ICE: ") + trimmed(c.ice);
        if (!town.isEmpty())
            parts << town;
        if (!phone.isEmpty())
            parts << QStringLiteral("Tél: ") + phone;
    } else {
        if (!phone.isEmpty())
            parts << QStringLiteral("Tél: ") + phone;
        if (!town.isEmpty())
            parts << town;
        if (parts.isEmpty())
            parts << QStringLiteral("Client particulier standard");
    }
    return parts.join(QStringLiteral(" • "));
}

CustomerDialogRowDelegate::CustomerDialogRowDelegate(CustomerDialogListModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , _model(model)
{
    // The filter exists only when the parent is an item view, which is why editorEvent tests the
    // pointer before each use.
    if (auto* view = qobject_cast<QAbstractItemView*>(parent))
        _secondTaps = new SecondTapFilter(view);
}

// The order matters: paint() stops at the first badge that does not fit, so the customer type
// comes first and the points last. With 120 points at a value of 0.1, the last badge shows 120 pts
// and the amount for 12.
QStringList CustomerDialogRowDelegate::badges(const Customer& c) const
{
    QStringList out;
    out << (c.isParticulier == 0 ? QStringLiteral("B2B") : QStringLiteral("Particulier"));
    if (c.isWholesale)
        out << QStringLiteral("GROS B2B");
    if (c.loyaltyPoints > 0)
        out << QStringLiteral("%1 pts · %2").arg(CustomerDialogListModel::formatPoints(c.loyaltyPoints),
                                                AppTheme::formatCurrency(c.loyaltyPoints * _model->pointValue()));
    return out;
}

// Anchor for the other two buttons. On a wide row 76 high it is centred, 16 below the top; on a
// narrow row it sits 8 above the bottom. The result is mirrored within the row for right-to-left
// views.
QRect CustomerDialogRowDelegate::selectRect(const QRect& row, Qt::LayoutDirection direction) const
{
    const QRect s = isWide(row) ? QRect(row.right() - 12 - 130, row.top() + (row.height() - 44) / 2, 130, 44)
                                : QRect(row.right() - 12 - 130, row.bottom() - 8 - 44, 130, 44);
    return QStyle::visualRect(direction, row, s);
}

// Wide rows read edit, statement, select from the left; narrow rows read statement, edit, select.
// This function therefore calls editRect() only when narrow, and editRect() calls back only when
// wide. Changing one branch alone could make them recurse forever. With a wide row's right edge at
// 799, select starts at 657, statement at 559 and edit at 507.
QRect CustomerDialogRowDelegate::statementRect(const QRect& row, Qt::LayoutDirection direction) const
{
    // The inner calls leave the direction out, so the mirroring happens once, on the final
    // rectangle.
    const QRect s = selectRect(row);
    const QRect st = isWide(row) ? QRect(s.left() - 8 - 90, s.top(), 90, 44)
                                 : QRect(editRect(row).left() - 8 - 90, s.top(), 90, 44);
    return QStyle::visualRect(direction, row, st);
}

QRect CustomerDialogRowDelegate::editRect(const QRect& row, Qt::LayoutDirection direction) const
{
    const QRect s = selectRect(row);
    const QRect e = isWide(row) ? QRect(statementRect(row).left() - 8 - 44, s.top(), 44, 44)
                                : QRect(s.left() - 8 - 110, s.top(), 110, 44);
    return QStyle::visualRect(direction, row, e);
}

// Takes the view's real direction, since mouse points are in screen positions. Anything outside
// the three buttons counts as the row itself.
CustomerDialogRowDelegate::Part CustomerDialogRowDelegate::partAt(const QRect& row, const QPoint& point, Qt::LayoutDirection direction) const
{
    if (editRect(row, direction).contains(point))
        return Part::edit;
    if (statementRect(row, direction).contains(point))
        return Part::statement;
    if (selectRect(row, direction).contains(point))
        return Part::select;
    return Part::row;
}

bool CustomerDialogRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                          const QModelIndex& index)
{
    // Only the wide layout needs this tip, because there the edit button is a bare icon; the
    // narrow one is labelled.
    if (event->type() == QEvent::ToolTip && isWide(option.rect) && editRect(option.rect, option.direction).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), QStringLiteral("Modifier la fiche client"), view);
        return true;
    }
    QToolTip::hideText();
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QSize CustomerDialogRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(index);
    int width = option.rect.width() > 0 ? option.rect.width() : 600;
    // The viewport width decides the height when the view is known, so rows must be laid out again
    // when it changes. The narrow height of 128 leaves room for the buttons under the text.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        width = view->viewport()->width();
    return QSize(100, isWide(QRect(0, 0, width, 1)) ? 76 : 128);
}

void CustomerDialogRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Customer* c = _model->customer(index.row());
    if (!c)
        return;
    const QWidget* w = option.widget;
    const QRect r = option.rect;
    const bool selected = _model->selectedId() > 0 && c->id == _model->selectedId();
    const bool company = c->isParticulier == 0;
    const QColor text = AppTheme::textOf(w);
    const QColor muted = AppTheme::textMutedOf(w);
    const QColor blue = AppTheme::accentBlueOf(w);
    const QColor green = AppTheme::primaryGreenOf(w);
    // The row is laid out from the left; an Arabic view shows it in a mirror, the avatar at the
    // right and the actions at the left end, where editorEvent looks for them.
    const CellMirror mirror(*painter, QRectF(r), option.direction == Qt::RightToLeft);
    // The mirror is created before this save and outlives the matching restore, so pens, fonts and
    // brushes set below are undone while it is still in place.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(r, selected ? withAlpha(blue, 0.07) : AppTheme::surfaceOf(w));
    painter->setPen(AppTheme::borderOf(w));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    // The row the keyboard is on, which Enter chooses, is framed (the search keeps the focus).
    if (const auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->currentIndex() == index) {
        painter->setPen(QPen(blue, 2.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(r).adjusted(2, 2, -2, -2), 8, 8);
    }

    const QRect avatar(r.left() + 12, r.top() + 14, 40, 40);
    const QColor accent = company ? AppTheme::accentOrangeOf(w) : green;
    painter->setPen(Qt::NoPen);
    painter->setBrush(withAlpha(accent, 0.12));
    painter->drawEllipse(avatar);
    painter->setFont(iconFont(22));
    painter->setPen(accent);
    CellMirror::drawText(*painter, avatar, Qt::AlignCenter, iconText(company ? QStringLiteral("business") : QStringLiteral("person")));

    // Rectangles are requested without a direction here: the mirror already flips the drawing, and
    // passing one would flip it twice. The union covers all three wide buttons, as statement lies
    // between the other two.
    const QRect actions = isWide(r) ? editRect(r).united(selectRect(r)) : QRect();
    const QRect st = statementRect(r);
    painter->setPen(AppTheme::borderOf(w));
    painter->setBrush(AppTheme::cardOf(w));
    painter->drawRoundedRect(st, 8, 8);
    {
        QFont bf = option.font;
        bf.setBold(true);
        painter->setFont(bf);
        painter->setPen(AppTheme::accentBlueOf(w));
        CellMirror::drawText(*painter, st, Qt::AlignCenter, QStringLiteral("Relevé"));
    }
    const int textLeft = avatar.right() + 12;
    // On a wide row text stops 12 before the buttons; on a narrow row they are underneath, so it
    // may run almost to the right edge.
    const int textRight = (isWide(r) ? actions.left() : r.right()) - 12;
    QFont nameFont = option.font;
    nameFont.setPixelSize(14);
    nameFont.setBold(true);
    painter->setFont(nameFont);
    painter->setPen(selected ? blue : text);
    const QFontMetrics nm(nameFont);
    const QRect nameRect(textLeft, r.top() + 10, textRight - textLeft, nm.height());
    CellMirror::drawText(*painter, nameRect, Qt::AlignLeft | Qt::AlignVCenter, nm.elidedText(c->name, Qt::ElideRight, nameRect.width()));

    QFont small = option.font;
    small.setPixelSize(11);
    small.setBold(true);
    const QFontMetrics sm(small);
    int x = textLeft;
    const int badgeTop = nameRect.bottom() + 4;
    painter->setFont(small);
    for (const QString& b : badges(*c)) {
        const int bw = sm.horizontalAdvance(b) + 14;
        // Stops rather than skips, so a shorter badge further on is not drawn either.
        if (x + bw > textRight)
            break;
        // The colour is picked from the badge's wording, so changing the texts in badges() means
        // changing these tests too.
        const QColor bc = b.contains(QStringLiteral("pts")) ? AppTheme::accentOrangeOf(w) : (b == QStringLiteral("GROS B2B") ? blue : muted);
        painter->setPen(Qt::NoPen);
        painter->setBrush(withAlpha(bc, 0.12));
        painter->drawRoundedRect(QRect(x, badgeTop, bw, 18), 6, 6);
        painter->setPen(bc);
        CellMirror::drawText(*painter, QRect(x, badgeTop, bw, 18), Qt::AlignCenter, b);
        x += bw + 6;
    }
    QFont detail = option.font;
    detail.setPixelSize(12);
    painter->setFont(detail);
    painter->setPen(muted);
    const QRect detailRect(textLeft, badgeTop + 22, textRight - textLeft, 16);
    CellMirror::drawText(*painter, detailRect, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(detail).elidedText(CustomerDialogListModel::detailsLine(*c), Qt::ElideRight, detailRect.width()));

    // Actions.
    const QRect e = editRect(r);
    painter->setPen(AppTheme::borderOf(w));
    painter->setBrush(AppTheme::cardOf(w));
    painter->drawRoundedRect(e, 8, 8);
    if (isWide(r)) {
        painter->setFont(iconFont(20));
        painter->setPen(text);
        CellMirror::drawText(*painter, e, Qt::AlignCenter, iconText(QStringLiteral("edit")));
    } else {
        QFont bf = option.font;
        bf.setBold(true);
        painter->setFont(bf);
        painter->setPen(text);
        CellMirror::drawText(*painter, e, Qt::AlignCenter, QStringLiteral("Modifier"));
    }
    const QRect s = selectRect(r);
    // The tick replaces only the drawing; the area still answers a click with selectRequested.
    if (selected) {
        painter->setFont(iconFont(26));
        painter->setPen(green);
        CellMirror::drawText(*painter, s, Qt::AlignCenter, iconText(QStringLiteral("check_circle")));
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(green);
        painter->drawRoundedRect(s, 8, 8);
        QFont bf = option.font;
        bf.setBold(true);
        painter->setFont(bf);
        painter->setPen(Qt::white);
        CellMirror::drawText(*painter, s, Qt::AlignCenter, QStringLiteral("Sélectionner"));
    }
    painter->restore();
}

// Acts on release, not on press, and only if both fall on the same row. Presses and double clicks
// are consumed even below the last row.
bool CustomerDialogRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    Q_UNUSED(model);
    if (!index.isValid())
        return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (event->type() == QEvent::MouseButtonPress) {
        const bool secondTap = _secondTaps && _secondTaps->takeSecondTap();
        // A second tap leaves -1, which matches no valid row, so its release triggers nothing.
        _pressRow = secondTap ? -1 : index.row();
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (_secondTaps)
            _secondTaps->takeSecondTap();
        _pressRow = -1;
        return true;
    }
    // The exchange disarms the row on every release that reaches it, matching or not, so one press
    // gives at most one signal. An unmatched release is consumed; other event types return false.
    if (event->type() != QEvent::MouseButtonRelease || std::exchange(_pressRow, -1) != index.row())
        return event->type() == QEvent::MouseButtonRelease;
    const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
    switch (partAt(option.rect, p, option.direction)) {
    case Part::edit:
        emit editRequested(index.row());
        break;
    case Part::statement:
        emit statementRequested(index.row());
        break;
    // The select button and the rest of the row both choose the customer.
    default:
        emit selectRequested(index.row());
        break;
    }
    return true;
}
