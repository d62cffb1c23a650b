/*
 * Asks for a first and a last day on two calendars side by side. ask() runs the dialog and gives
 * back the two days, or nothing when it is dismissed. The calendars share the same limits but do
 * not restrict each other, so the pair can come back in reverse order; ReportsPeriod::custom sorts
 * it.
 */
#include "views/management/reports_range_dialog.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

namespace {

// Makes one of the two calendars, limited to the days from earliest() to `latest`. The limits are
// set here, before setRange selects a day, because a calendar keeps its selection within them.
QCalendarWidget* calendar(const QString& name, const QDate& latest, QWidget* parent)
{
    auto* c = new QCalendarWidget(parent);
    c->setObjectName(name);
    c->setMinimumDate(ReportsRangeDialog::earliest());
    c->setMaximumDate(latest);
    c->setGridVisible(false);
    c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    c->setFirstDayOfWeek(Qt::Monday);
    // Month and day names are French whatever the locale of the application.
    c->setLocale(QLocale(QLocale::French));
    c->setMinimumSize(300, 260);
    c->setStyleSheet(QStringLiteral("QCalendarWidget QAbstractItemView:enabled { selection-background-color: %1; selection-color: white; }")
                         .arg(CartViews::colourText(AppTheme::accentBlueOf(parent))));
    return c;
}

// Puts a caption above a calendar. Adding the calendar to the column moves it under the new box,
// which owns it from then on.
QWidget* captioned(const QString& caption, QCalendarWidget* c, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* label = new QLabel(caption, box);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(CartViews::colourText(AppTheme::textMutedOf(parent))));
    column->addWidget(label);
    column->addWidget(c, 1);
    return box;
}

} // namespace

ReportsRangeDialog::ReportsRangeDialog(const QDate& first, const QDate& last, const QDate& latest, QWidget* parent)
    : PosDialogShell({QStringLiteral("Période personnalisée"), QString(), QStringLiteral("event_available"), AppTheme::accentBlueOf(parent), 680,
                      std::nullopt, true},
                     parent)
{
    setObjectName(QStringLiteral("reportsRangeDialog"));
    setModal(true);
    auto* body = new QWidget(this);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(16);
    _first = calendar(QStringLiteral("reportsRangeFirst"), latest, body);
    _last = calendar(QStringLiteral("reportsRangeLast"), latest, body);
    row->addWidget(captioned(QStringLiteral("Du"), _first, body), 1);
    row->addWidget(captioned(QStringLiteral("Au"), _last, body), 1);
    setBody(body);
    // Needs both calendars, so it comes after they are made.
    setRange(first, last);

    auto* footer = new QWidget(this);
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(20, 10, 20, 14);
    buttons->setSpacing(12);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    cancel->setObjectName(QStringLiteral("reportsRangeCancel"));
    // Otherwise this button would become the default while it has the focus, and Enter would
    // cancel instead of apply.
    cancel->setAutoDefault(false);
    CartViews::styleButton(cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderStrongOf(this));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* apply = new QPushButton(glyphIcon(QStringLiteral("check"), Qt::white, 20), QStringLiteral("Appliquer"), footer);
    apply->setObjectName(QStringLiteral("reportsRangeApply"));
    apply->setDefault(true);
    CartViews::styleButton(apply, AppTheme::accentBlueOf(this), Qt::white, 48, std::nullopt, true);
    connect(apply, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(cancel, 1);
    buttons->addWidget(apply, 1);
    setFooter(footer);
    // A day picked on the calendars confirms with Enter like the button.
    connect(_first, &QCalendarWidget::activated, this, [this] { _last->setFocus(); });
    // activated comes with Enter or a double click, not with a single click. On the first calendar
    // it moves on to the second, and there it accepts, so a range can be picked from the keyboard
    // alone.
    connect(_last, &QCalendarWidget::activated, this, &QDialog::accept);
}

// Selects the two days without comparing them.
void ReportsRangeDialog::setRange(const QDate& first, const QDate& last)
{
    _first->setSelectedDate(first);
    _last->setSelectedDate(last);
}

QDate ReportsRangeDialog::firstDay() const
{
    return _first->selectedDate();
}

QDate ReportsRangeDialog::lastDay() const
{
    return _last->selectedDate();
}

// Blocks until the dialog is closed. The days passed in are the ones selected at the start, so
// applying at once returns them, as long as they lie within the limits.
std::optional<std::pair<QDate, QDate>> ReportsRangeDialog::ask(QWidget* parent, const QDate& first, const QDate& last, const QDate& latest)
{
    ReportsRangeDialog dialog(first, last, latest, parent);
    // Cancel, Escape and closing the window all end here, and the caller can tell them from a
    // range by the empty result.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The days are read while the dialog still exists; it is destroyed on return.
    return std::make_pair(dialog.firstDay(), dialog.lastDay());
}
