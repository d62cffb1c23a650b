/*
 * Paints each cell of the analytics table by itself, without the base class's paint: first the
 * background or rule, then either a bold label with a detail line under it or one line of figures.
 * What it writes, and how, comes from the model's roles through the index, while the theme widget
 * supplies the colours of the lines and the detail.
 */
#include "views/management/analytics_table_delegate.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include "config/app_theme.h"
#include "views/management/analytics_table_model.h"
#include "views/widgets/cart_panel_support.h"

namespace {

constexpr int kCellPad = 8;
constexpr int kSmallestPixels = 9;

} // namespace

AnalyticsTableDelegate::AnalyticsTableDelegate(const QWidget* theme, int rowHeight, QObject* parent)
    : QStyledItemDelegate(parent)
    , _theme(theme)
    , _rowHeight(rowHeight)
{
}

void AnalyticsTableDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Paired with the restore at the end, so the font, pen and layout direction set here do not
    // carry over into the next cell.
    p->save();
    const bool total = index.data(AnalyticsTableModel::totalRole).toBool();
    const QRect cell = option.rect;
    if (total) {
        p->fillRect(cell, AppTheme::tableHeaderOf(_theme));
        p->fillRect(QRect(cell.left(), cell.top(), cell.width(), 2), AppTheme::borderStrongOf(_theme));
    } else {
        p->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), AppTheme::borderSubtleOf(_theme));
    }
    const QRect room = cell.adjusted(kCellPad, 2, -kCellPad, -2);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QString detail = index.data(AnalyticsTableModel::detailRole).toString();
    const bool bold = index.data(AnalyticsTableModel::boldRole).toBool();
    const QColor ink = index.data(Qt::ForegroundRole).value<QColor>();
    // The alignment is mirrored here for right-to-left layouts. AlignAbsolute in the drawText
    // calls then keeps Qt from mirroring it again.
    const Qt::Alignment align = QStyle::visualAlignment(option.direction, Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
    const Qt::Alignment leading = QStyle::visualAlignment(option.direction, Qt::AlignLeft);
    // The sides are chosen above; what is drawn reads left to right in every language: under
    // Arabic the painter's paragraph would turn "36,00 DH" into "DH 36,00" and "+12,00 DH" into
    // "DH 12,00+".
    p->setLayoutDirection(Qt::LeftToRight);
    p->setPen(ink);
    if (!detail.isEmpty()) {
        // The label on up to two lines, its reference and shelf under it.
        QFont strong = option.font;
        strong.setPixelSize(13);
        strong.setBold(true);
        QFont small = option.font;
        small.setPixelSize(11);
        const int smallHeight = QFontMetrics(small).height();
        // The detail's height is reserved first and the label gets the rest of the cell.
        const QRect top(room.left(), room.top(), room.width(), room.height() - smallHeight);
        p->setFont(strong);
        const QFontMetrics fm(strong);
        QString shown = text;
        // Two lines are estimated as twice the width: in a room 218 wide, text up to 436 passes
        // unchanged, and longer text is cut to 436 less one average character.
        if (fm.horizontalAdvance(text) > top.width() * 2)
            shown = fm.elidedText(text, Qt::ElideRight, top.width() * 2 - fm.averageCharWidth());
        // Aligned to the bottom, so a label of one line sits right above its detail.
        p->drawText(top, int(leading | Qt::AlignBottom | Qt::AlignAbsolute) | Qt::TextWordWrap, shown);
        p->setFont(small);
        p->setPen(AppTheme::textSubtleOf(_theme));
        const QRect bottom(room.left(), room.bottom() - smallHeight, room.width(), smallHeight);
        p->drawText(bottom, int(leading | Qt::AlignVCenter | Qt::AlignAbsolute), QFontMetrics(small).elidedText(detail, Qt::ElideRight, bottom.width()));
    } else {
        int pixels = 13;
        QFont font = CartViews::figuresFont(option.font, pixels, bold);
        // A figure too wide for its column shrinks a pixel at a time from 13 to 9, so that the
        // whole amount stays readable. Only what is still too wide at 9 is elided below.
        while (pixels > kSmallestPixels && QFontMetrics(font).horizontalAdvance(text) > room.width()) {
            --pixels;
            font = CartViews::figuresFont(option.font, pixels, bold);
        }
        p->setFont(font);
        const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, room.width());
        p->drawText(room, int(align | Qt::AlignVCenter | Qt::AlignAbsolute), shown);
    }
    p->restore();
}

// The height is the same for each row whatever its text, so paint has to fit its content into it.
QSize AnalyticsTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), _rowHeight);
}
