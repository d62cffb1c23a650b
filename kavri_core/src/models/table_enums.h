#pragma once

#include <QString>

// Service state of a table.
enum class TableStatus { free, occupied, kitchenSent, billRequested, paidCleaning };
// An ordinary dining table or one of the leisure tables sold by time.
enum class TableKind { dining, billiardPool, snooker, consoleVip };
enum class TableShape { round, square, rectangle, booth };
enum class BilliardBillingMode { hourly, perGame, prepaid };
// Driver of a leisure table's lamp relay.
enum class BilliardRelayType { none, shellyHttp, modbusTcp, customHttp };
// lampOnOff switches the lamp for the session; coinPulse gives one short pulse at the start.
enum class BilliardRelayTriggerMode { lampOnOff, coinPulse };

QString enumName(TableStatus value);
QString enumName(TableKind value);
QString enumName(TableShape value);
QString enumName(BilliardBillingMode value);
QString enumName(BilliardRelayType value);
QString enumName(BilliardRelayTriggerMode value);

// Lower-cased, not trimmed; null or unknown gives `free`.
TableStatus tableStatusFromString(const QString& text);
// Trimmed and lower-cased; null, blank or unknown gives `dining`.
TableKind tableKindFromString(const QString& text);
// Lower-cased, not trimmed; null or unknown gives `square`.
TableShape tableShapeFromString(const QString& text);
// Trimmed and lower-cased; null, blank or unknown gives `hourly`.
BilliardBillingMode billiardBillingModeFromString(const QString& text);
// Trimmed and lower-cased; null, blank or unknown gives `none`.
BilliardRelayType billiardRelayTypeFromString(const QString& text);
// Trimmed and lower-cased; null, blank or unknown gives `lampOnOff`.
BilliardRelayTriggerMode billiardRelayTriggerModeFromString(const QString& text);
