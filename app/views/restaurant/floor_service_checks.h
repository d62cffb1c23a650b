#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include "models/restaurant_table.h"
#include "models/service_channel.h"

class FloorPlanWorkspace;
class QWidget;

// One open check of the service as the inspector lists it: a table in service or a counter
// ticket with lines, with what its row shows, worked out from the holders at each redraw.
struct FloorServiceCheck {
    enum class Kind { table, counter };
    Kind kind = Kind::table;

    // A table's row.
    RestaurantTable table;
    TableStatus status = TableStatus::free; // a free table whose check holds lines counts as occupied
    bool ready = false;
    bool selected = false;
    bool otherFloor = false;
    QString floorName;
    qint64 covers = 0;
    QString elapsedText; // empty without a seated time
    // What is left to pay, as the row is freed with it; the row shows at least zero.
    double amount = 0;

    // A counter ticket's row. The index is the tab's place at the redraw; a tap looks the tab
    // up by its id, as tabs closed since then move the ones after them.
    int tabIndex = -1;
    QString tabId;
    QString title;
    HospitalityServiceChannel channel = HospitalityServiceChannel::dineIn;
    qint64 itemCount = 0;

    // What stays the same for the check across redraws: the table's or the tab's id.
    QString key() const;
    // "Table T1", or the ticket's title.
    QString heading() const;
    // "Prêt" when ready, else "4 couv. • 1h35 • Occupée"; a ticket's "À Emporter • 3 art.".
    QString detailText() const;
    QString amountText() const;

    // The open checks: the tables the operator may see that are in service or hold a check with
    // lines (every floor's with `showAllOccupiedTables`), then the counter tickets with lines.
    static QList<FloorServiceCheck> collect(const QWidget* context, const FloorPlanWorkspace& workspace,
        const QDateTime& now = QDateTime::currentDateTime());
    static QColor readyColour() { return QColor(0x05, 0x96, 0x69); }
    static QColor selectedColour() { return QColor(0x25, 0x63, 0xEB); }
    static QString channelIcon(HospitalityServiceChannel channel);
};

// The open checks under the inspector's section label. Set again at each redraw.
class FloorServiceChecksModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setChecks(QList<FloorServiceCheck> checks);
    const QList<FloorServiceCheck>& checks() const { return _checks; }
    const FloorServiceCheck& check(int row) const { return _checks.at(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<FloorServiceCheck> _checks;
};
