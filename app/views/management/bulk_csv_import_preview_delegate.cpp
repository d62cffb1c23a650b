/*
 * Draws each preview cell by hand from the model's text, alignment and action. The status column
 * becomes a rounded badge and returns early; the other columns share one path that picks font and
 * ink before drawing elided text. Stripe and separator line come first, beneath both. The base
 * class's paint is not called, so selection and hover leave no mark.
 */
#include "views/management/bulk_csv_import_preview_delegate.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include "config/app_theme.h"
#include "core/services/csv_import_dry_run.h"
#include "views/management/bulk_csv_import_preview_model.h"
#include "views/widgets/cart_panel_support.h"

namespace {

// Skipped rows, and any value outside the enum, leave the switch and get red.
QColor actionColour(CsvDryRunAction action, const QWidget* view)
{
    switch (action) {
    case CsvDryRunAction::create:
        return AppTheme::primaryGreenOf(view);
    case CsvDryRunAction::update:
        return AppTheme::accentBlueOf(view);
    case CsvDryRunAction::skip:
        break;
    }
    return AppTheme::accentRedOf(view);
}

} // namespace

BulkCsvImportPreviewDelegate::BulkCsvImportPreviewDelegate(QWidget* view)
    : QStyledItemDelegate(view)
    , _view(view)
{
}

// The height is fixed to the row height whatever the font; the status column asks for at least 120
// pixels so that its badge has room.
QSize BulkCsvImportPreviewDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(kRowHeight);
    if (index.column() == BulkCsvImportPreviewModel::status)
        size.setWidth(std::max(size.width(), 120));
    return size;
}

void BulkCsvImportPreviewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The model hands the action over as an int under its own role, so colours do not depend on
    // the translated status text.
    const auto action = CsvDryRunAction(index.data(BulkCsvImportPreviewModel::ActionRole).toInt());
    const int column = index.column();
    // Text keeps 8 pixels from both sides, while stripe and line use the full rectangle and join
    // up across columns.
    const QRect cell = option.rect.adjusted(8, 0, -8, 0);
    const QString text = index.data().toString();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Rows count from 0, so the second, fourth and further even lines are tinted.
    if (index.row() % 2 == 1)
        painter->fillRect(option.rect, CartViews::withAlpha(AppTheme::tableHeaderOf(_view), 0.35));
    painter->setPen(CartViews::withAlpha(AppTheme::borderOf(_view), 0.6));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

    if (column == BulkCsvImportPreviewModel::status) {
        const QColor colour = actionColour(action, _view);
        QFont font = option.font;
        font.setPixelSize(11);
        font.setBold(true);
        painter->setFont(font);
        // Measured with the badge's own font; the 18 extra pixels leave 9 on either side, so a 50
        // pixel text gives a badge 68 wide.
        const int width = QFontMetrics(font).horizontalAdvance(text) + 18;
        // 11 above the centre with a height of 22 centres the badge, and the radius of 11 makes
        // its ends half circles.
        const QRect badge(cell.left(), cell.center().y() - 11, width, 22);
        QPainterPath path;
        path.addRoundedRect(badge, 11, 11);
        painter->fillPath(path, CartViews::withAlpha(colour, 0.14));
        painter->setPen(colour);
        painter->drawText(badge, Qt::AlignCenter, text);
        // This early exit needs its own restore to balance the save above.
        painter->restore();
        return;
    }
    QFont font = option.font;
    font.setPixelSize(13);
    QColor ink = AppTheme::textOf(_view);
    if (column == BulkCsvImportPreviewModel::price || column == BulkCsvImportPreviewModel::stock)
        font = CartViews::figuresFont(font, 13, column == BulkCsvImportPreviewModel::price);
    if (column == BulkCsvImportPreviewModel::line || column == BulkCsvImportPreviewModel::remark)
        ink = AppTheme::textMutedOf(_view);
    // Must follow the muted choice above, since it overrides the ink for the remark of a skipped
    // row.
    if (column == BulkCsvImportPreviewModel::remark && action == CsvDryRunAction::skip) {
        ink = AppTheme::accentRedOf(_view);
        font.setBold(true);
    }
    painter->setFont(font);
    painter->setPen(ink);
    const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    // The text is shortened with the same font it is drawn in, otherwise it could overrun the
    // cell. visualAlignment swaps left and right in right-to-left layouts.
    painter->drawText(cell, int(QStyle::visualAlignment(option.direction, alignment)), QFontMetrics(font).elidedText(text, Qt::ElideRight, cell.width()));
    painter->restore();
}
