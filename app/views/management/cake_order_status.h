#pragma once

#include <QColor>
#include <QString>

class QWidget;

// The look of a cake order's status (trimmed, lower-cased): its colour and icon, and whether
// the order is still active (neither picked up nor cancelled).
namespace CakeOrderStatus {

QString normalized(const QString& status);
QColor colour(const QWidget* theme, const QString& status);
QString icon(const QString& status);
bool isActive(const QString& status);

} // namespace CakeOrderStatus
