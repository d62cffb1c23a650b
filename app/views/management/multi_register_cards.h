#pragma once

#include <QColor>
#include <QString>
#include <QVariantMap>

class QWidget;

// The cards of the till supervision: one till live, and the indicator card that the live view
// and the store Z share.
namespace MultiRegisterCards {

// A lane map read as the store network gives it, with the value of each missing key.
struct Lane {
    QString stationCode;
    QString stationName;
    bool isMaster = false;
    bool isOnline = false;
    QString shiftStatus;
    QString cashierName; // trimmed
    double expectedCash = 0;
    bool cashDropAlert = false;
    double todayNetTtc = 0;
    qint64 todayTickets = 0;
    qint64 pendingRelayCount = 0;

    static Lane from(const QVariantMap& map);
};

QWidget* laneCard(const Lane& lane, QWidget* parent);
QWidget* kpiCard(const QColor& accent, const QString& icon, const QString& caption, const QString& value, const QString& name, QWidget* parent);

} // namespace MultiRegisterCards
