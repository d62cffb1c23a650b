#pragma once

#include <QStyledItemDelegate>

class AuditJournalModel;

// Paints one journal entry as a card of two parts: a first line (time, action badge in the
// colour of its class, operator, supervisor badge, amount at its end) that wraps onto more
// lines when the card is narrow, and the details below it (two lines at most) with the
// entity's reference and the station. Mirrored under a right-to-left layout.
class AuditJournalDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit AuditJournalDelegate(const AuditJournalModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The time as a row writes it.
    static QString timeText(const QDateTime& createdAt);
    static QString operatorText(const QString& userName, const QString& userRole);
    static QString detailsText(const QString& details);

private:
    const AuditJournalModel& _model;
};
