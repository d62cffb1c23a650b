#pragma once

#include <optional>
#include <utility>

#include <QDate>

#include "views/widgets/pos_dialog_shell.h"

class QCalendarWidget;

// The custom period of the reports: a first and a last day picked on two calendars, from
// 1 January 2020 to tomorrow. Enter confirms, Escape leaves the period as it was.
class ReportsRangeDialog : public PosDialogShell {
    Q_OBJECT

public:
    ReportsRangeDialog(const QDate& first, const QDate& last, const QDate& latest, QWidget* parent = nullptr);

    // The days picked, or none when the dialog was dismissed.
    static std::optional<std::pair<QDate, QDate>> ask(QWidget* parent, const QDate& first, const QDate& last, const QDate& latest);

    static QDate earliest() { return QDate(2020, 1, 1); }

    // For tests and the keyboard.
    void setRange(const QDate& first, const QDate& last);
    QDate firstDay() const;
    QDate lastDay() const;

private:
    QCalendarWidget* _first = nullptr;
    QCalendarWidget* _last = nullptr;
};
