/*
 * Lists closed shifts and those awaiting a count, and opens the right dialog when one is tapped.
 * refresh picks one of three stacked pages: a message, a progress bar or the list. The data comes
 * from the dialog's historyShifts, which returns nothing while a read runs and has the views
 * refreshed when it ends. _listed keeps the shifts in the order of the model's rows, so that _open
 * can go from a row number back to its shift.
 */
#include "views/shifts/shift_history_view.h"

#include <algorithm>

#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QStackedLayout>

#include "config/app_theme.h"
#include "core/hardware/shift_report_figures.h"
#include "providers/auth_provider.h"
#include "utils/log.h"
#include "views/shifts/shift_dialog.h"
#include "views/shifts/shift_row_delegate.h"
#include "views/shifts/shift_rows_model.h"

namespace F = ShiftReportFigures;

ShiftHistoryView::ShiftHistoryView(ShiftDialog& dialog, bool inModal, QWidget* parent)
    : ShiftTabBody(dialog, parent)
    , _inModal(inModal)
{
    setObjectName(inModal ? QStringLiteral("shiftHistoryModalView") : QStringLiteral("shiftHistoryTab"));
    _pages = new QStackedLayout(this);
    _message = new QLabel(this);
    _message->setObjectName(QStringLiteral("historyMessage"));
    _message->setAlignment(Qt::AlignCenter);
    _message->setWordWrap(true);
    _message->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;").arg(AppTheme::textMutedOf(this).name()));
    _pages->addWidget(_message);
    _model = new ShiftRowsModel(this);
    _list = new QListView(this);
    _list->setObjectName(QStringLiteral("historyList"));
    _list->setModel(_model);
    _list->setItemDelegate(new ShiftRowDelegate(*_model, true, _list));
    _list->setMouseTracking(true);
    _list->setUniformItemSizes(true);
    _pages->addWidget(_list);
    _progress = new QWidget(this);
    auto* progressColumn = new QVBoxLayout(_progress);
    progressColumn->addStretch(1);
    auto* bar = new QProgressBar(_progress);
    bar->setObjectName(QStringLiteral("historyProgress"));
    // An equal minimum and maximum of 0 make the bar a busy indicator, as the read reports no
    // progress.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedWidth(240);
    progressColumn->addWidget(bar, 0, Qt::AlignHCenter);
    progressColumn->addStretch(1);
    _pages->addWidget(_progress);
    connect(_list, &QListView::clicked, this, [this](const QModelIndex& index) { _open(index.row()); });
    connect(_list, &QListView::activated, this, [this](const QModelIndex& index) { _open(index.row()); });
}

void ShiftHistoryView::refresh()
{
    // Tested before anything else, so a user without the right does not even start the read.
    if (!_dialog.auth() || !_dialog.auth()->canViewShiftHistory()) {
        _message->setText(QStringLiteral("Accès réservé aux responsables et administrateurs."));
        _pages->setCurrentWidget(_message);
        return;
    }
    const ShiftDialogState& state = _dialog.state();
    // historyShifts may start a database read, so a tab that has not been opened yet does not call
    // it. Once the history is loaded or loading, the view follows it whichever tab is current.
    const bool shown = _inModal || _dialog.currentTab() == ShiftTabKind::history || state.history.has_value()
                       || state.historyLoading;
    if (!shown) {
        _message->clear();
        _pages->setCurrentWidget(_message);
        return;
    }
    const std::optional<QList<Shift>> loaded = _dialog.historyShifts();
    if (!loaded) {
        _pages->setCurrentWidget(_progress);
        return;
    }
    QList<Shift> shifts = *loaded;
    shifts.erase(std::remove_if(shifts.begin(), shifts.end(),
                                [](const Shift& s) { return s.status != u"closed" && !s.isPendingBlindCount(); }),
                 shifts.end());
    // Shifts waiting for a count come first, as they need action, then the latest start first.
    // Equal starts keep the order in which the store returned them.
    std::stable_sort(shifts.begin(), shifts.end(), [](const Shift& a, const Shift& b) {
        if (a.isPendingBlindCount() != b.isPendingBlindCount())
            return a.isPendingBlindCount();
        return a.start_time > b.start_time;
    });
    if (shifts.isEmpty()) {
        _listed.clear();
        _message->setText(QStringLiteral("Aucune session clôturée (Rapport Z) dans l'historique."));
        _pages->setCurrentWidget(_message);
        return;
    }
    // Stands for what is on show: if no id, status or discrepancy has changed, the rows are not
    // rebuilt.
    QString signature;
    for (const Shift& s : shifts)
        signature += s.id + s.status + QString::number(F::discrepancy(s)) + QLatin1Char(';');
    if (signature != _signature) {
        _signature = signature;
        _listed = shifts;
        const QString format = QStringLiteral("dd/MM/yyyy HH:mm");
        std::vector<ShiftListRow> rows;
        for (const Shift& s : shifts) {
            ShiftListRow row;
            row.key = s.id;
            const QString start = s.start_time.toString(format);
            // Without a valid end, the start stands on both sides of the period.
            row.detail = QStringLiteral("Du ") + start + QStringLiteral(" au ")
                         + (s.end_time.isValid() ? s.end_time.toString(format) : start);
            row.value = _dialog.money(F::totalSales(s));
            if (s.isPendingBlindCount()) {
                row.marker = QStringLiteral("☑");
                row.markerColour = AppTheme::accentOrangeOf(this);
                row.framed = true;
                row.title = QStringLiteral("Comptage requis • ") + s.cashier_name;
                row.note = QStringLiteral("À compter (Responsable)");
                row.noteColour = AppTheme::accentOrangeOf(this);
            } else {
                const double difference = F::discrepancy(s);
                row.marker = QStringLiteral("Z");
                row.markerColour = AppTheme::accentBlueOf(this);
                row.title = QStringLiteral("Clôture Z • ") + s.cashier_name;
                // Negative amounts bring their own sign, so a plus is added from zero up. Below
                // 0.01 either way, the note keeps its quiet colour: 0.004 does, -5 turns orange.
                row.note = QStringLiteral("Écart : ") + (difference >= 0 ? QStringLiteral("+") : QString()) + _dialog.money(difference);
                row.noteColour = std::abs(difference) >= 0.01 ? AppTheme::accentOrangeOf(this) : AppTheme::textSubtleOf(this);
            }
            rows.push_back(row);
        }
        _model->setRows(std::move(rows));
    }
    _pages->setCurrentWidget(_list);
}

void ShiftHistoryView::_open(int row)
{
    // An index can be out of range, since _listed is emptied when no shift is left.
    if (row < 0 || row >= _listed.size())
        return;
    // A copy, because a refresh may replace _listed while the report is being read.
    const Shift shift = _listed.at(row);
    if (shift.isPendingBlindCount()) {
        _dialog.showReconcilePendingShiftDialog(shift);
        return;
    }
    // One report at a time: a second tap while it is read does nothing.
    if (_openingReport)
        return;
    _openingReport = true;
    // The dialog runs the callback, and this view may be gone by then, so it is held through a
    // QPointer. The plain dialog pointer is enough, as the callback is dropped with the dialog.
    QPointer<ShiftHistoryView> self(this);
    ShiftDialog* dialog = &_dialog;
    dialog->loadEnrichedShiftReport(shift, [self, dialog, shift](const ShiftReportRead& read) {
        if (self)
            self->_openingReport = false;
        if (read.error) {
            kWarning("ShiftDialog") << "Z report load error:" << *read.error;
            dialog->showNotice(QStringLiteral("Rapport Z indisponible : ") + *read.error, ShiftDialog::Notice::error);
            return;
        }
        // A report that arrives after the dialog was hidden opens nothing.
        if (!dialog->isVisible())
            return;
        // The closure report opens over the window holding this view, or over the dialog if the
        // view no longer exists.
        QWidget* over = self ? self->window() : static_cast<QWidget*>(dialog);
        ShiftDialog::showZReportClosureDialog(over, shift, read.report, true);
    });
}
