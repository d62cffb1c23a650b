/*
 * Holds the picker's entries, narrows them to the typed query and paints the lines that remain.
 * The model exposes titles and subtitles through roles for the delegate, while the filter goes
 * past the roles and asks the entry itself whether it matches. The delegate's painting and its
 * size hint share the same fonts and spacing, so the two must change together.
 */
#include "views/management/garage_search_picker_model.h"

#include <algorithm>

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include "config/app_theme.h"
#include "views/widgets/cell_mirror.h"

GarageSearchPickerModel::GarageSearchPickerModel(QList<GarageSearchPickerEntry> entries, QObject* parent)
    : QAbstractListModel(parent)
    , _entries(std::move(entries))
{
}

int GarageSearchPickerModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: an item has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(_entries.size());
}

QVariant GarageSearchPickerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _entries.size())
        return {};
    const GarageSearchPickerEntry& e = _entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return e.title;
    case subtitleRole:
        return e.subtitle;
    default:
        return {};
    }
}

GarageSearchPickerFilter::GarageSearchPickerFilter(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

// Normalised before it is compared, so a change of case or an outer space does not filter again:
// "Filtre " after "filtre" returns early.
void GarageSearchPickerFilter::setQuery(const QString& query)
{
    const QString q = query.trimmed().toLower();
    if (q == _query)
        return;
    _query = q;
    invalidateFilter();
}

bool GarageSearchPickerFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    // Tested before `matches`, so an entry without a match function still shows while the query is
    // empty and disappears at the first letter.
    if (_query.isEmpty())
        return true;
    // The cast is unchecked: the source model must be a `GarageSearchPickerModel`. The source row
    // is directly the entry's position, as that model keeps the caller's order.
    const auto* model = static_cast<const GarageSearchPickerModel*>(sourceModel());
    const GarageSearchPickerEntry& e = model->entry(sourceRow);
    return e.matches && e.matches(_query);
}

namespace {

constexpr int kPadX = 16;
constexpr int kPadY = 8;

QFont titleFont(const QFont& base)
{
    QFont f = base;
    f.setBold(true);
    f.setPixelSize(15);
    return f;
}

QFont subtitleFont(const QFont& base)
{
    QFont f = base;
    f.setPixelSize(13);
    return f;
}

} // namespace

void GarageSearchPickerDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* view = option.widget;
    painter->save();
    const QRect r = option.rect;
    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver))
        painter->fillRect(r, AppTheme::chipBgOf(view));
    const QString title = index.data(Qt::DisplayRole).toString();
    const QString subtitle = index.data(GarageSearchPickerModel::subtitleRole).toString();
    const QFont tf = titleFont(option.font);
    const QFont sf = subtitleFont(option.font);
    const QFontMetrics tm(tf);
    const QFontMetrics sm(sf);
    const int textWidth = r.width() - 2 * kPadX;
    const int contentHeight = tm.height() + (subtitle.isEmpty() ? 0 : 2 + sm.height());
    // Centres the block of one or two texts in the row. In a row 52 high, a title of 18 and a
    // subtitle of 16 make 18 + 2 + 16 = 36, so the text starts 8 below the top.
    int y = r.top() + (r.height() - contentHeight) / 2;
    // The side follows the list; each text keeps its own reading order, so that a phone and a
    // town ("0612 · Rabat") do not swap places under Arabic.
    const int align = (option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    painter->setFont(tf);
    painter->setPen(AppTheme::textOf(view));
    CellMirror::drawText(*painter, QRect(r.left() + kPadX, y, textWidth, tm.height()), align, tm.elidedText(title, Qt::ElideRight, textWidth));
    if (!subtitle.isEmpty()) {
        y += tm.height() + 2;
        painter->setFont(sf);
        painter->setPen(AppTheme::textMutedOf(view));
        CellMirror::drawText(*painter, QRect(r.left() + kPadX, y, textWidth, sm.height()), align, sm.elidedText(subtitle, Qt::ElideRight, textWidth));
    }
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(AppTheme::accentBlueOf(view), 2));
        // Drawn slightly inside the row, so that the pen, 2 wide, does not spill onto the
        // neighbouring lines.
        painter->drawRect(r.adjusted(1, 1, -2, -2));
    }
    // The divider comes last, over the fill and the focus frame, and so stays visible on a
    // selected line.
    painter->setPen(AppTheme::borderOf(view));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
}

// Counts the same heights and gap of 2 as `paint`, plus the padding above and below. A title of 18
// alone gives 34, raised to 48; with a subtitle of 16 it gives 36 + 16 = 52. The width of 200 is a
// fixed hint that does not depend on the text.
QSize GarageSearchPickerDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString subtitle = index.data(GarageSearchPickerModel::subtitleRole).toString();
    const int h = QFontMetrics(titleFont(option.font)).height() + (subtitle.isEmpty() ? 0 : 2 + QFontMetrics(subtitleFont(option.font)).height());
    return { 200, std::max(48, h + 2 * kPadY) };
}
