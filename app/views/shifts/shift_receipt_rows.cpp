/*
 * Appends receipt-style lines to a column layout, one call per line, in the order of the calls.
 * The new widgets become children of the widget that holds the column, so the column should
 * already be set on one; otherwise parentWidget() is null and they start without a parent.
 * addCloseAction() stands apart and works on the dialog's header.
 */
#include "views/shifts/shift_receipt_rows.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "views/widgets/pos_dialog_shell.h"

namespace ShiftReceiptRows {

void add(QVBoxLayout* column, const QString& label, const QString& value, bool bold, const QColor& valueColour,
         const QColor& textColour, const QString& name)
{
    QWidget* parent = column->parentWidget();
    auto* row = new QHBoxLayout();
    auto* left = new QLabel(label, parent);
    left->setObjectName(QStringLiteral("receiptLabel"));
    // A long label gives way, down to 60 pixels, rather than widening the column; the value still
    // asks for its full width.
    left->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    left->setMinimumWidth(60);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSize(12);
    font.setBold(bold);
    left->setFont(font);
    auto* right = new QLabel(value, parent);
    // A caller's name lets one particular value be found or styled apart from the others.
    right->setObjectName(name.isEmpty() ? QStringLiteral("receiptValue") : name);
    right->setFont(font);
    right->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    left->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // An invalid colour means "not given": the style sheet stays empty and the label keeps the
    // inherited colour.
    const QString base = textColour.isValid() ? QStringLiteral("color: %1;").arg(textColour.name()) : QString();
    left->setStyleSheet(base);
    // The value takes its own colour first, then the row's text colour, then the inherited one.
    // With only valueColour set to red, the amount is red and the label unchanged.
    right->setStyleSheet(valueColour.isValid() ? QStringLiteral("color: %1;").arg(valueColour.name()) : base);
    // The stretch gives the spare width to the label, which pushes the values to the far edge.
    row->addWidget(left, 1);
    row->addWidget(right);
    column->addLayout(row);
}

void centred(QVBoxLayout* column, const QString& text, bool bold, int pixelSize, const QColor& colour)
{
    auto* label = new QLabel(text, column->parentWidget());
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    column->addWidget(label);
}

void rule(QVBoxLayout* column, const QColor& colour)
{
    auto* line = new QFrame(column->parentWidget());
    line->setFrameShape(QFrame::HLine);
    // A plain QFrame line is drawn in the foreground colour, so "color" is what tints it.
    line->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    column->addWidget(line);
}

void addCloseAction(PosDialogShell* dialog)
{
    auto* close = new QToolButton(dialog);
    close->setObjectName(QStringLiteral("dialogCloseButton"));
    close->setToolTip(QStringLiteral("Fermer"));
    close->setText(QStringLiteral("✕"));
    close->setMinimumSize(40, 40);
    // The dialog ends with the Rejected result, as it does on Escape.
    QObject::connect(close, &QToolButton::clicked, dialog, &QDialog::reject);
    dialog->addHeaderAction(close);
}

} // namespace ShiftReceiptRows
