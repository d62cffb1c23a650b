#include "views/restaurant/floor_cover_picker_dialog.h"

#include <QPointer>
#include <QWidget>

#include "views/restaurant/floor_cover_picker_window.h"

namespace FloorCoverPickerDialog {

std::optional<int> ask(QWidget* context, const RestaurantTable& table)
{
    // The dialog may outlive a closed window during exec(): held by a guard, deleted by Qt.
    QPointer<QWidget> asker(context);
    QPointer<FloorCoverPickerWindow> dialog = new FloorCoverPickerWindow(table, context ? context->window() : nullptr);
    // A view torn down while the covers are asked takes its question with it.
    if (context)
        QObject::connect(context, &QObject::destroyed, dialog, &QDialog::reject);
    dialog->exec();
    if (!dialog)
        return std::nullopt;
    const std::optional<int> answer = dialog->result() == QDialog::Accepted ? dialog->answer() : std::nullopt;
    dialog->deleteLater();
    if (context && !asker)
        return std::nullopt;
    return answer;
}

} // namespace FloorCoverPickerDialog
