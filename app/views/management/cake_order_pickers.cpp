/*
 * Asks for a pickup date or time in a modal dialog and gives back the choice, or nothing when the
 * user cancels or closes it. Both functions build their dialog on the stack and share one row of
 * buttons. The dialog owns its widgets, so the value has to be read before the function returns.
 */
#include "views/management/cake_order_pickers.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace CakeOrderPickers {

namespace {

QDialogButtonBox* buttons(QDialog* dialog)
{
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    for (QAbstractButton* button : box->buttons())
        button->setMinimumHeight(44);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

} // namespace

std::optional<QDate> pickDate(QWidget* parent, const QDate& current, const QDate& first, const QDate& last)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("cake_pickup_date_picker"));
    dialog.setWindowTitle(QStringLiteral("Date de retrait"));
    auto* column = new QVBoxLayout(&dialog);
    auto* calendar = new QCalendarWidget(&dialog);
    // The range is set before the selection, so that the calendar opens on a day between first and
    // last.
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(current);
    calendar->setMinimumSize(320, 260);
    column->addWidget(calendar);
    column->addWidget(buttons(&dialog));
    // Double-clicking a day or pressing Enter on it accepts at once, without the OK button.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return calendar->selectedDate();
}

std::optional<QTime> pickTime(QWidget* parent, const QTime& current)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("cake_pickup_time_picker"));
    dialog.setWindowTitle(QStringLiteral("Heure de retrait"));
    auto* column = new QVBoxLayout(&dialog);
    auto* edit = new QTimeEdit(current, &dialog);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setMinimumHeight(48);
    QFont font = edit->font();
    font.setPixelSize(22);
    edit->setFont(font);
    column->addWidget(edit);
    column->addWidget(buttons(&dialog));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Rebuilt from hour and minute because the HH:mm display hides any seconds that current
    // carries: 14:30:45 comes back as 14:30:00.
    return QTime(edit->time().hour(), edit->time().minute());
}

} // namespace CakeOrderPickers
