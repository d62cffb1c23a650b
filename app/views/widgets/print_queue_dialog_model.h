#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QStyledItemDelegate>

#include "app/models/print_job.h"

class SecondTapFilter;

// The failed prints of the queue, one row per job, in queue order. Holds a copy of the
// service's list; the dialog sets it again whenever the service reloads.
class PrintQueueJobModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        JobIdRole = Qt::UserRole + 1,
        TypeLabelRole,
        TypeIconRole,
        OrderRefRole,
        StationRole,
        TimeRole,
        TargetRole,
        AttemptsRole,
        ErrorRole,
        BusyRole,
    };

    explicit PrintQueueJobModel(QObject* parent = nullptr);

    void setJobs(const QList<PrintJob>& jobs);
    void setBusy(const QString& id, bool busy);
    bool isBusy(const QString& id) const { return _busy.contains(id); }
    std::optional<PrintJob> jobAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<PrintJob> _jobs;
    QSet<QString> _busy;
};

// Paints a job as a card with its three actions; a click on an action emits it.
class PrintQueueJobDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Action { retry, reroute, discard };

    // Given its list as parent, it follows the list's double taps, so that one whose first tap
    // removed its job leaves the next.
    explicit PrintQueueJobDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Where an action's button sits on a card drawn in `cardRect` of a view laid out in
    // `direction`: retry at the leading end, delete at the trailing one.
    static QRect actionRect(const QRect& cardRect, Action action, Qt::LayoutDirection direction = Qt::LeftToRight);

signals:
    void actionTriggered(int row, PrintQueueJobDelegate::Action action);

private:
    SecondTapFilter* _secondTaps = nullptr;
    bool _dropRelease = false;
};
