#pragma once

#include <optional>

#include <QString>
#include <QStringList>

class QWidget;

// The reason asked before an order or a line already sent is voided or offered: one chip per
// preset reason, the first chosen, and while "Autre" is chosen a free text. The free text is
// trimmed, "Autre" itself when it is blank. Empty when the operator gives up. `choices` is never
// empty.
std::optional<QString> promptOrderReason(QWidget* context, const QStringList& choices, const QString& message, const QString& title);
