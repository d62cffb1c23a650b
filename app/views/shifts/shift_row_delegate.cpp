/*
 * Paints a list row by hand from fixed measures. The amount and note are measured first, and the
 * title and detail get the width that remains, cut with an ellipsis. The row is read straight from
 * the ShiftRowsModel rather than through index.data(), so the view must show that same model with
 * its rows in the same order, and the model must outlive the delegate.
 */
#include "views/shifts/shift_row_delegate.h"

#include <QPainter>
#include <QWidget>

#include "config/app_theme.h"
#include "views/shifts/shift_rows_model.h"

ShiftRowDelegate::ShiftRowDelegate(const ShiftRowsModel& model, bool chevron, QObject* parent)
    : QStyledItemDelegate(parent)
    , _model(model)
    , _chevron(chevron)
{
}

QSize ShiftRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The height is fixed, and paint() relies on it: 62 less the 3 pixel inset on both sides
    // leaves 56, less 12 of padding leaves 44, so two lines of 22.
    return {option.rect.width(), 62};
}

void ShiftRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // row() checks the range with at(), so an index beyond the list throws instead of reading
    // stray memory.
    const ShiftListRow& row = _model.row(index.row());
    const QWidget* view = option.widget;
    // The painter is shared with the other rows; restore() at the end keeps these fonts, pens and
    // hints from reaching them.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Makes the leading alignment of the title and detail follow the view's direction.
    painter->setLayoutDirection(option.direction);
    const QRect r = option.rect.adjusted(4, 3, -4, -3);
    // Laid out left to right, then mirrored for a right-to-left screen.
    auto vis = [&option](const QRect& rect) { return QStyle::visualRect(option.direction, option.rect, rect); };
    const Qt::Alignment leading = Qt::AlignLeading | Qt::AlignVCenter;
    const Qt::Alignment trailing = Qt::AlignTrailing | Qt::AlignVCenter;
    // The background goes first, or it would cover what is drawn below.
    if (option.state & QStyle::State_Selected || option.state & QStyle::State_MouseOver)
        painter->fillRect(option.rect, AppTheme::chipBgOf(view));
    // Drawn before the badge sets its brush; after it, the frame would be filled with the badge
    // colour.
    if (row.framed) {
        painter->setPen(QPen(AppTheme::accentOrangeOf(view), 1.5));
        painter->drawRoundedRect(r, 8, 8);
    }
    const QRect badge(r.left() + 8, r.center().y() - 16, 32, 32);
    QColor badgeBg = row.markerColour;
    // The disc is a faint tint of the colour the marker itself is drawn in.
    badgeBg.setAlphaF(0.15);
    painter->setPen(Qt::NoPen);
    painter->setBrush(badgeBg);
    painter->drawEllipse(vis(badge));
    painter->setPen(row.markerColour);
    QFont markerFont = option.font;
    markerFont.setBold(true);
    markerFont.setPixelSize(16);
    painter->setFont(markerFont);
    painter->drawText(vis(badge), Qt::AlignCenter, row.marker);

    // With a chevron, 28 pixels are held back at the edge for its cell, drawn at the end.
    const int right = r.right() - (_chevron ? 28 : 10);
    QFont valueFont(QStringLiteral("DejaVu Sans Mono"));
    valueFont.setPixelSize(15);
    valueFont.setBold(true);
    const int valueWidth = QFontMetrics(valueFont).horizontalAdvance(row.value) + 8;
    QFont noteFont = option.font;
    noteFont.setPixelSize(12);
    const int noteWidth = QFontMetrics(noteFont).horizontalAdvance(row.note) + 8;
    // Amount and note share the wider of their two widths, so both end on the same edge.
    const int rightWidth = std::max(valueWidth, noteWidth);
    // For a row 400 wide at x 0 with a chevron, the badge ends at 43 and right is 367. An amount
    // block of 100 then leaves 367 - 100 - 43 - 20 = 204 pixels from x 55, and the block starts at
    // 267, 8 pixels further on. The text keeps at least 40 pixels however wide the amount is.
    const QRect textArea(badge.right() + 12, r.top() + 6, std::max(40, right - rightWidth - badge.right() - 20), r.height() - 12);

    QFont titleFont = option.font;
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    painter->setFont(titleFont);
    painter->setPen(AppTheme::textOf(view));
    const QRect titleRect(textArea.left(), textArea.top(), textArea.width(), textArea.height() / 2);
    painter->drawText(vis(titleRect), leading,
                      QFontMetrics(titleFont).elidedText(row.title, Qt::ElideRight, titleRect.width()));
    painter->setFont(noteFont);
    painter->setPen(AppTheme::textMutedOf(view));
    const QRect detailRect(textArea.left(), titleRect.bottom(), textArea.width(), textArea.height() / 2);
    painter->drawText(vis(detailRect), leading,
                      QFontMetrics(noteFont).elidedText(row.detail, Qt::ElideRight, detailRect.width()));

    const QRect valueRect(right - rightWidth, textArea.top(), rightWidth, textArea.height() / 2);
    painter->setFont(valueFont);
    // An invalid colour in the row means the theme's own; the note below follows the same rule.
    painter->setPen(row.valueColour.isValid() ? row.valueColour : AppTheme::textOf(view));
    // Amounts read left to right in every language ("0,00 DH", never "DH 0,00").
    painter->drawText(vis(valueRect), trailing | Qt::TextForceLeftToRight, row.value);
    painter->setFont(noteFont);
    painter->setPen(row.noteColour.isValid() ? row.noteColour : AppTheme::textSubtleOf(view));
    painter->drawText(vis(QRect(right - rightWidth, valueRect.bottom(), rightWidth, textArea.height() / 2)), trailing | Qt::TextForceLeftToRight, row.note);
    // The cell is 20 wide and starts 24 pixels before the edge, within the space kept free above.
    // The glyph points to the trailing side in both directions.
    if (_chevron) {
        painter->setPen(AppTheme::textSubtleOf(view));
        painter->setFont(titleFont);
        // Forced left to right: a right-to-left run would mirror the chevron back to the other way.
        painter->drawText(vis(QRect(r.right() - 24, r.top(), 20, r.height())), Qt::AlignCenter | Qt::TextForceLeftToRight,
                          option.direction == Qt::RightToLeft ? QStringLiteral("‹") : QStringLiteral("›"));
    }
    painter->setPen(AppTheme::borderSubtleOf(view));
    // The rule spans the whole item, not the inset frame.
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}
