/*
 * Shows a modal calendar limited to a range and returns the chosen day only if the dialog is
 * accepted.
 */
#include "views/management/add_product_lot_expiry_picker.h"

#include <algorithm>

#include <QCalendarWidget>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/widgets/cart_panel_support.h"

namespace AddProductLotExpiryPicker {

// `earliest` must not be after `latest`, as std::clamp requires ordered bounds. The call blocks in
// its own event loop, and the dialog with its children is destroyed on return.
std::optional<QDate> ask(QWidget* parent, const QDate& initial, const QDate& earliest, const QDate& latest)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("lotExpiryPicker"));
    dialog.setWindowTitle(QStringLiteral("Date de péremption (DLC / DLUO)"));
    dialog.setModal(true);
    auto* column = new QVBoxLayout(&dialog);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setObjectName(QStringLiteral("lotExpiryCalendar"));
    calendar->setMinimumSize(340, 280);
    calendar->setDateRange(earliest, latest);
    // A lot dated outside the range opens on the nearest end of it.
    const QDate start = initial.isValid() ? std::clamp(initial, earliest, latest) : QDate::currentDate();
    // With a range from 1 January 2024 to 1 January 2036, a lot dated 2020 opens on 1 January
    // 2024. An invalid date, as from an unreadable stored expiry, opens on today.
    calendar->setSelectedDate(start);
    column->addWidget(calendar, 1);
    auto* row = new QHBoxLayout();
    row->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), &dialog);
    cancel->setObjectName(QStringLiteral("lotExpiryCancel"));
    CartViews::styleButton(cancel, AppTheme::cardOf(&dialog), AppTheme::textOf(&dialog), 48, AppTheme::borderStrongOf(&dialog));
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("lotExpiryOk"));
    ok->setDefault(true);
    CartViews::styleButton(ok, AppTheme::accentBlueOf(&dialog), Qt::white, 48, std::nullopt, true);
    row->addWidget(cancel);
    row->addWidget(ok);
    column->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    // Double-clicking a day or pressing Enter on it accepts at once, like OK.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    // Cancel, Escape and the window's close button all end here, so the caller keeps its former
    // date.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return calendar->selectedDate();
}

} // namespace AddProductLotExpiryPicker
