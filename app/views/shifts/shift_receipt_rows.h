#pragma once

#include <QColor>
#include <QString>

class PosDialogShell;
class QVBoxLayout;
class QWidget;

// The label-and-amount lines of the X preview and the Z report dialog.
namespace ShiftReceiptRows {

// Label on the left (elided when too long), value on the right in monospace.
void add(QVBoxLayout* column, const QString& label, const QString& value, bool bold = false,
         const QColor& valueColour = QColor(), const QColor& textColour = QColor(), const QString& name = QString());
void centred(QVBoxLayout* column, const QString& text, bool bold, int pixelSize, const QColor& colour);
void rule(QVBoxLayout* column, const QColor& colour);
// The "Fermer" button of a dialog header, which rejects the dialog.
void addCloseAction(PosDialogShell* dialog);

} // namespace ShiftReceiptRows
