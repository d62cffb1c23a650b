#include "views/shifts/shift_dialog.h"

#include <algorithm>
#include <utility>

ShiftDialog::ShiftDialog(int initialTab, bool startOfDay, QWidget* parent)
    : QDialog(parent)
    , _initialTab(std::clamp(initialTab, 0, 3))
    , _startOfDay(startOfDay)
{
    setObjectName(QStringLiteral("shiftDialog"));
}

ShiftDialog* ShiftDialog::openFor(QWidget* context, int initialTab, bool startOfDay,
                                  std::function<void(const QString&)> onClosed)
{
    auto* dialog = new ShiftDialog(initialTab, startOfDay, context ? context->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    if (onClosed) {
        QObject::connect(dialog, &QDialog::finished, dialog,
                         [dialog, onClosed = std::move(onClosed)](int) { onClosed(dialog->resultText()); });
    }
    dialog->open();
    return dialog;
}
