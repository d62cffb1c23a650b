/*
 * Holds the tables a check can be moved to or merged with, and paints them as cards. The model
 * turns its rows, the chosen table's id and the mode into texts, colours and flags through its
 * roles, and the delegate reads the row through those roles, so a card changes its look once the
 * model has announced the change. The choice is kept by id, apart from the rows, so it outlasts a
 * new list. The delegate works out each card for left to right and mirrors the rectangles as it
 * draws.
 */
#include "views/restaurant/table_transfer_merge_list.h"

#include <algorithm>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QStyle>

#include "config/app_theme.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/cell_mirror.h"

namespace {

constexpr int kGap = 4; // half the room between two rows
constexpr int kPad = 12;
constexpr int kBadge = 44;
constexpr int kRadio = 24;

// Compares the id and the fields that data() shows. A role that shows another field needs it here
// too, or its rows are not repainted. qFuzzyCompare is relative and does not work against zero,
// hence the 1 added on both sides: 0 and a tiny rounding rest become 1 and nearly 1, which are
// equal.
bool sameRow(const TransferCandidate& a, const TransferCandidate& b)
{
    return a.table.id == b.table.id && a.table.name == b.table.name && a.table.status == b.table.status && a.table.shape == b.table.shape
        && a.table.seats == b.table.seats && a.floorName == b.floorName && qFuzzyCompare(a.amount + 1, b.amount + 1);
}

QStringList idsOf(const QList<TransferCandidate>& rows)
{
    QStringList ids;
    for (const TransferCandidate& row : rows)
        ids << row.table.id;
    return ids;
}

} // namespace

TableTransferCandidateModel::TableTransferCandidateModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

QString TableTransferCandidateModel::shapeLabel(TableShape shape)
{
    switch (shape) {
    case TableShape::round:
        return QStringLiteral("Ronde");
    case TableShape::square:
        return QStringLiteral("Carrée");
    case TableShape::rectangle:
        return QStringLiteral("Rectangulaire");
    case TableShape::booth:
        return QStringLiteral("Banquette");
    }
    // Reached by a value that matches no case. Without a default label the compiler can warn here
    // when a shape is added to the enum.
    return QString();
}

QColor TableTransferCandidateModel::statusColour(TableStatus status, bool mergeMode)
{
    if (!mergeMode)
        return QColor::fromRgba(OrderPanelStyle::green);
    switch (status) {
    case TableStatus::free:
        return QColor::fromRgba(OrderPanelStyle::green);
    case TableStatus::occupied:
        return QColor::fromRgba(OrderPanelStyle::amber);
    case TableStatus::kitchenSent:
        return QColor::fromRgba(OrderPanelStyle::blue);
    case TableStatus::billRequested:
        return QColor::fromRgba(OrderPanelStyle::violet);
    case TableStatus::paidCleaning:
        return QColor::fromRgba(OrderPanelStyle::slate);
    }
    return QColor::fromRgba(OrderPanelStyle::green);
}

QColor TableTransferCandidateModel::accentOf(bool mergeMode)
{
    return QColor::fromRgba(mergeMode ? OrderPanelStyle::amber : OrderPanelStyle::blue);
}

QIcon TableTransferCandidateModel::mergeIcon(const QColor& colour, int pixelSize)
{
    const QPixmap split = glyphIcon(QStringLiteral("call_split"), colour, pixelSize).pixmap(QSize(pixelSize, pixelSize));
    QPixmap merged = QPixmap::fromImage(split.toImage().mirrored(false, true));
    // Gives the flipped picture the ratio of its source, so that both have the same logical size:
    // at a ratio of 2, 48 device pixels stand for 24 logical ones.
    merged.setDevicePixelRatio(split.devicePixelRatio());
    return QIcon(merged);
}

// Removes the rows that are gone, checks that the rest kept their order, then updates and inserts
// in one walk. From A B C to A D C, B is removed, A matches at 0, D is inserted at 1 and C matches
// at 2.
void TableTransferCandidateModel::setCandidates(const QList<TransferCandidate>& candidates, bool mergeMode)
{
    // Read before the member is overwritten. The amount, the status colour and the accent depend
    // on the mode, so a change of mode repaints the kept rows even when their data is equal.
    const bool modeChanged = mergeMode != _mergeMode;
    _mergeMode = mergeMode;
    const QStringList newIds = idsOf(candidates);
    const QSet<QString> kept(newIds.cbegin(), newIds.cend());
    // Goes backwards so that a removal does not shift the rows still to be looked at.
    for (int i = int(_rows.size()) - 1; i >= 0; --i) {
        if (!kept.contains(_rows.at(i).table.id)) {
            beginRemoveRows(QModelIndex(), i, i);
            _rows.removeAt(i);
            endRemoveRows();
        }
    }
    // The rows left are in the floor plan's order in both lists unless the plan was re-read in
    // another order; then the list is drawn again whole.
    QStringList keptInNewOrder;
    const QStringList oldIds = idsOf(_rows);
    const QSet<QString> old(oldIds.cbegin(), oldIds.cend());
    for (const QString& id : newIds)
        if (old.contains(id))
            keptInNewOrder << id;
    // From A B to B A the kept ids read B A, which differs from A B, and the walk below could not
    // line them up by inserting. An id listed a different number of times in the two lists ends
    // here too.
    if (keptInNewOrder != oldIds) {
        beginResetModel();
        _rows = candidates;
        endResetModel();
        return;
    }
    // The kept rows now follow the new order, so a mismatch at i means that the candidate is new.
    // Inserting it there puts the next kept row in its place.
    for (int i = 0; i < candidates.size(); ++i) {
        if (i < _rows.size() && _rows.at(i).table.id == candidates.at(i).table.id) {
            if (modeChanged || !sameRow(_rows.at(i), candidates.at(i))) {
                _rows[i] = candidates.at(i);
                emit dataChanged(index(i), index(i));
            }
            continue;
        }
        beginInsertRows(QModelIndex(), i, i);
        _rows.insert(i, candidates.at(i));
        endInsertRows();
    }
}

void TableTransferCandidateModel::setSelectedId(const QString& tableId)
{
    if (tableId == _selectedId)
        return;
    // Must be looked up while _selectedId still holds the old id. Either row may be -1, for no
    // choice or for a table that is not in the list, and is then not repainted.
    const int before = rowOfTable(_selectedId);
    _selectedId = tableId;
    const int after = rowOfTable(_selectedId);
    for (int row : {before, after})
        if (row >= 0)
            emit dataChanged(index(row), index(row));
}

int TableTransferCandidateModel::rowOfTable(const QString& tableId) const
{
    if (tableId.isEmpty())
        return -1;
    for (int i = 0; i < _rows.size(); ++i)
        if (_rows.at(i).table.id == tableId)
            return i;
    return -1;
}

int TableTransferCandidateModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant TableTransferCandidateModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const TransferCandidate& row = _rows.at(index.row());
    const QString title = QStringLiteral("Table ") + row.table.name;
    switch (role) {
    case TableIdRole:
        return row.table.id;
    case Qt::DisplayRole:
    case TitleRole:
        return title;
    case BadgeRole:
        return row.table.name;
    case FloorNameRole:
        return row.floorName;
    case DetailRole:
        return shapeLabel(row.table.shape) + QStringLiteral(" • ") + QString::number(row.table.seats) + QStringLiteral(" places");
    case AmountTextRole:
        return _mergeMode && row.amount > 0 ? AppTheme::formatCurrency(row.amount) : QString();
    case StatusColourRole:
        return statusColour(row.table.status, _mergeMode);
    case RoundRole:
        return row.table.shape == TableShape::round;
    case SelectedRole:
        return row.table.id == _selectedId;
    case MergeModeRole:
        return _mergeMode;
    // Takes the detail from its own role, so that the spoken and the painted text stay the same:
    // "Table 4 — Terrasse — Ronde • 4 places", or without the middle part when there is no room
    // name.
    case Qt::AccessibleTextRole: {
        QString text = title;
        if (!row.floorName.isEmpty())
            text += QStringLiteral(" — ") + row.floorName;
        return text + QStringLiteral(" — ") + data(index, DetailRole).toString();
    }
    default:
        return {};
    }
}

QSize TableTransferCandidateDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {std::max(200, option.rect.width()), kRowHeight};
}

// Places things from both ends inwards: the badge at the leading edge, the ring at the trailing
// one, the amount beside the ring, and the texts in what is left between them.
void TableTransferCandidateDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* widget = option.widget;
    // Flips a rectangle within the row for right to left: in a row 400 wide, one at x 12 that is
    // 44 wide lands at 344.
    const auto shown = [&](const QRect& r) { return QStyle::visualRect(option.direction, option.rect, r); };
    const bool selected = index.data(TableTransferCandidateModel::SelectedRole).toBool();
    const QColor accent = TableTransferCandidateModel::accentOf(index.data(TableTransferCandidateModel::MergeModeRole).toBool());
    const QColor status = index.data(TableTransferCandidateModel::StatusColourRole).value<QColor>();
    const bool focused = option.state & QStyle::State_HasFocus;
    // The rects are mirrored for right to left; the text inside them follows, and reads in its own
    // direction ("4 places", not "places 4", in an Arabic window).
    const Qt::Alignment leading = option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;

    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    // A row from 0 to 75 gives a card from 4 to 71. QRect::center() rounds down, here to 37, hence
    // the + 1 in the centred rectangles below: the badge runs from 16 to 59 and leaves 12 above
    // and under it.
    const QRect card = option.rect.adjusted(0, kGap, -1, -kGap);
    const QColor ground = AppTheme::cardOf(widget);
    p->setBrush(ground);
    p->setPen(Qt::NoPen);
    p->drawRoundedRect(QRectF(card), 12, 12);
    if (selected) {
        p->setBrush(CartViews::withAlpha(accent, 0.12));
        p->drawRoundedRect(QRectF(card), 12, 12);
    }
    const double borderWidth = selected ? 2.2 : focused ? 2.0 : 1.0;
    p->setPen(QPen(selected ? accent : focused ? AppTheme::accentBlueOf(widget) : AppTheme::borderOf(widget), borderWidth));
    p->setBrush(Qt::NoBrush);
    // A pen is centred on its outline, so the outline moves in by half the width to keep the
    // border inside the card: 1.1 for a border of 2.2.
    const double half = borderWidth / 2;
    p->drawRoundedRect(QRectF(card).adjusted(half, half, -half, -half), 12, 12);

    // The badge with the table's name.
    const QRect badge(card.left() + kPad, card.center().y() - kBadge / 2 + 1, kBadge, kBadge);
    p->setPen(Qt::NoPen);
    p->setBrush(CartViews::withAlpha(status, 0.14));
    const int badgeRadius = index.data(TableTransferCandidateModel::RoundRole).toBool() ? kBadge / 2 : 10;
    p->drawRoundedRect(QRectF(shown(badge)), badgeRadius, badgeRadius);
    QFont badgeFont = option.font;
    badgeFont.setPixelSize(14);
    badgeFont.setBold(true);
    p->setFont(badgeFont);
    p->setPen(status);
    p->drawText(shown(badge.adjusted(3, 0, -3, 0)), Qt::AlignCenter,
                QFontMetrics(badgeFont).elidedText(index.data(TableTransferCandidateModel::BadgeRole).toString(), Qt::ElideRight, kBadge - 6));

    // The radio ring, or the check of the chosen row.
    const QRect radio(card.right() - kPad - kRadio + 1, card.center().y() - kRadio / 2 + 1, kRadio, kRadio);
    if (selected) {
        p->setPen(Qt::NoPen);
        p->setBrush(accent);
        p->drawEllipse(QRectF(shown(radio)));
        QFont iconFont = CartViews::iconFont(16);
        p->setFont(iconFont);
        p->setPen(Qt::white);
        p->drawText(shown(radio), Qt::AlignCenter, CartViews::iconText(QStringLiteral("check")));
    } else {
        p->setPen(QPen(AppTheme::borderStrongOf(widget), 2));
        p->setBrush(Qt::NoBrush);
        // The pen is 2 wide, so moving in by 1 gives the ring the same outer size as the filled
        // circle of a chosen row.
        p->drawEllipse(QRectF(shown(radio)).adjusted(1, 1, -1, -1));
    }

    // The amount, before the ring (merge mode only).
    int textRight = radio.left() - 12;
    // An amount takes its room from the texts. With the ring at x 360 textRight is 348; an amount
    // rectangle 70 wide starts at 278 and moves textRight to 266.
    const QString amount = index.data(TableTransferCandidateModel::AmountTextRole).toString();
    if (!amount.isEmpty()) {
        const QFont amountFont = CartViews::figuresFont(option.font, 15, true);
        const int width = QFontMetrics(amountFont).horizontalAdvance(amount) + 2;
        const QRect amountRect(textRight - width, card.top(), width, card.height());
        p->setFont(amountFont);
        p->setPen(status);
        CellMirror::drawText(*p, shown(amountRect), Qt::AlignCenter, amount);
        textRight = amountRect.left() - 12;
    }

    // "Table X", its room chip, and the shape and seats under them.
    const int textLeft = badge.right() + 13;
    const int room = std::max(20, textRight - textLeft);
    QFont titleFont = option.font;
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    const QFontMetrics titleMetrics(titleFont);
    const QString floorName = index.data(TableTransferCandidateModel::FloorNameRole).toString();
    QFont chipFont = option.font;
    chipFont.setPixelSize(11);
    chipFont.setBold(true);
    const QFontMetrics chipMetrics(chipFont);
    // The chip gets half of the room at most, and the title the rest. With a room of 200 and a
    // floor name 120 wide, the chip is cut from 134 to 100 and the title may take 92.
    int chipWidth = floorName.isEmpty() ? 0 : std::min(chipMetrics.horizontalAdvance(floorName) + 14, room / 2);
    const QString title = titleMetrics.elidedText(index.data(TableTransferCandidateModel::TitleRole).toString(), Qt::ElideRight,
                                                  std::max(20, room - (chipWidth ? chipWidth + 8 : 0)));
    const int titleWidth = titleMetrics.horizontalAdvance(title) + 2;
    const QRect titleRect(textLeft, card.center().y() - 21, titleWidth, 22);
    p->setFont(titleFont);
    p->setPen(AppTheme::textOf(widget));
    CellMirror::drawText(*p, shown(titleRect), leading | Qt::AlignVCenter, title);
    if (chipWidth > 0) {
        const QRect chip(titleRect.right() + 8, titleRect.top() + 2, chipWidth, 18);
        p->setPen(Qt::NoPen);
        p->setBrush(AppTheme::chipBgOf(widget));
        p->drawRoundedRect(QRectF(shown(chip)), 9, 9);
        p->setFont(chipFont);
        p->setPen(AppTheme::textMutedOf(widget));
        // Four less is taken off here than was added for the padding, so a name that fits its chip
        // is not cut by rounding.
        CellMirror::drawText(*p, shown(chip), Qt::AlignCenter, chipMetrics.elidedText(floorName, Qt::ElideRight, chipWidth - 10));
    }
    QFont detailFont = option.font;
    detailFont.setPixelSize(13);
    p->setFont(detailFont);
    p->setPen(AppTheme::textMutedOf(widget));
    // Uses the whole room, chip included, since it stands on a line of its own.
    const QRect detail(textLeft, titleRect.bottom() + 3, room, 18);
    CellMirror::drawText(*p, shown(detail), leading | Qt::AlignVCenter,
                QFontMetrics(detailFont).elidedText(index.data(TableTransferCandidateModel::DetailRole).toString(), Qt::ElideRight, room));
    p->restore();
}
