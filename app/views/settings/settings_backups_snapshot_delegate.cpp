/*
 * Draws each snapshot row with the painter and turns a click on its painted button into the
 * restoreRequested signal. No button widget exists: paint and editorEvent both ask
 * restoreButtonRect for the place, so the button seen and the area that reacts stay the same.
 * Positions are worked out left to right and mirrored for right-to-left rows just before use.
 */
#include "views/settings/settings_backups_snapshot_delegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

#include "config/app_theme.h"
#include "views/settings/settings_backups_card.h"
#include "views/settings/settings_backups_snapshot_model.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// Sizes in pixels. The button width also limits the text column in paint, so widening the button
// narrows the name and details.
constexpr int kButtonWidth = 118;
constexpr int kButtonHeight = 44;
constexpr int kPadding = 12;
constexpr int kIconSize = 26;

} // namespace

SettingsBackupsSnapshotDelegate::SettingsBackupsSnapshotDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

// QRect::right() is the last pixel inside the rectangle, hence the + 1. For a row at 0 that is 400
// wide and 66 high, the button starts at 399 - 12 - 118 + 1 = 270 and ends at 387, leaving 12
// pixels free; its top is (66 - 44) / 2 = 11. Right to left, it starts at 12.
QRect SettingsBackupsSnapshotDelegate::restoreButtonRect(const QRect& rowRect, Qt::LayoutDirection direction)
{
    const QRect ltr(rowRect.right() - kPadding - kButtonWidth + 1, rowRect.top() + (rowRect.height() - kButtonHeight) / 2, kButtonWidth, kButtonHeight);
    return QStyle::visualRect(direction, rowRect, ltr);
}

// The height must stay the constant that refreshBackupsCard multiplies to size the list, or rows
// would be cut off.
QSize SettingsBackupsSnapshotDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return { option.rect.width(), kRowHeight };
}

void SettingsBackupsSnapshotDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The list itself has a transparent background, which reads as dark: ask the card around it.
    const QWidget* w = option.widget ? option.widget->parentWidget() : nullptr;
    const Qt::LayoutDirection dir = option.direction;
    // Three pixels come off above and below, so a 66-pixel row shows a 60-pixel card with 6 pixels
    // between neighbours.
    const QRect row = option.rect.adjusted(0, 3, 0, -3);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // The half-pixel inset centres the one-pixel border on whole pixels, which keeps it sharp
    // under antialiasing.
    frame.addRoundedRect(QRectF(row).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter->fillPath(frame, AppTheme::cardOf(w));
    painter->setPen(option.state & QStyle::State_HasFocus ? AppTheme::accentBlueOf(w) : AppTheme::borderOf(w));
    painter->drawPath(frame);

    const auto visual = [&](const QRect& r) { return QStyle::visualRect(dir, row, r); };
    const QRect iconRect(row.left() + kPadding, row.top() + (row.height() - kIconSize) / 2, kIconSize, kIconSize);
    painter->setFont(iconFont(kIconSize - 4));
    painter->setPen(AppTheme::accentBlueOf(w));
    painter->drawText(visual(iconRect), Qt::AlignCenter, iconText(QStringLiteral("storage")));

    const QRect button = restoreButtonRect(option.rect, dir);
    const int textLeft = iconRect.right() + kPadding;
    const int textRight = row.right() - kPadding - kButtonWidth - kPadding;
    // For a row 400 wide the text runs from 37 + 12 = 49 to 399 - 12 - 118 - 12 = 257, so 208
    // pixels. A very narrow row gives 0, not a negative width.
    const int width = std::max(0, textRight - textLeft);

    const QString kind = index.data(SettingsBackupsSnapshotModel::KindLabelRole).toString();
    QFont chipFont = option.font;
    chipFont.setPixelSize(11);
    chipFont.setBold(true);
    // The extra 14 pixels are 7 on each side of the label. An empty label gives 0, and no chip is
    // drawn.
    const int chipWidth = kind.isEmpty() ? 0 : QFontMetrics(chipFont).horizontalAdvance(kind) + 14;

    const QFont nameFont = SettingsBackupsCard::monospace(option.font, 13, true);
    // The name gives way to the chip: with 208 pixels and a chip of 60, it is cut to 208 - 60 - 8
    // = 140. The chip then follows the width really used, so it sits next to a short name.
    const QString name = QFontMetrics(nameFont).elidedText(index.data().toString(), Qt::ElideRight, std::max(0, width - chipWidth - 8));
    const int nameWidth = QFontMetrics(nameFont).horizontalAdvance(name);
    const QRect nameRect(textLeft, row.top() + 10, nameWidth, 22);
    painter->setFont(nameFont);
    painter->setPen(AppTheme::textOf(w));
    painter->drawText(visual(nameRect), Qt::AlignVCenter | Qt::AlignLeading, name);

    if (chipWidth > 0) {
        const QRect chip(nameRect.right() + 8, nameRect.top() + 2, chipWidth, 18);
        QPainterPath chipPath;
        chipPath.addRoundedRect(QRectF(visual(chip)), 9, 9);
        painter->fillPath(chipPath, withAlpha(AppTheme::accentBlueOf(w), 0.15));
        painter->setFont(chipFont);
        painter->setPen(AppTheme::accentBlueOf(w));
        painter->drawText(visual(chip), Qt::AlignCenter, kind);
    }

    QFont detailsFont = option.font;
    detailsFont.setPixelSize(12);
    painter->setFont(detailsFont);
    painter->setPen(AppTheme::textMutedOf(w));
    const QRect details(textLeft, nameRect.bottom() + 4, width, 18);
    // Date, time and size read left to right in Arabic too; only their place follows the row.
    QTextOption detailsOption(Qt::AlignVCenter | (dir == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    detailsOption.setTextDirection(Qt::LeftToRight);
    painter->drawText(QRectF(visual(details)),
                      QFontMetrics(detailsFont).elidedText(index.data(SettingsBackupsSnapshotModel::DetailsRole).toString(), Qt::ElideRight, width),
                      detailsOption);

    // During a restore this holds the subtle text colour instead, for the outline and the caption
    // alike.
    const QColor orange = _restoring ? AppTheme::textSubtleOf(w) : AppTheme::accentOrangeOf(w);
    QPainterPath buttonPath;
    buttonPath.addRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter->setPen(QPen(orange, 1.5));
    painter->drawPath(buttonPath);
    QFont buttonFont = option.font;
    buttonFont.setPixelSize(14);
    buttonFont.setBold(true);
    painter->setFont(buttonFont);
    painter->drawText(button, Qt::AlignCenter, QStringLiteral("Restaurer"));
    painter->restore();
}

bool SettingsBackupsSnapshotDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // The click is left to the base class here, so no second restore can be requested from the
    // list.
    if (_restoring)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && restoreButtonRect(option.rect, option.direction).contains(mouse->position().toPoint())) {
            emit restoreRequested(index.row());
            // Reports the release as handled; other events go on to the base class.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
