#include "views/restaurant/floor_plan_rail_new_floor_dialog.h"

#include <algorithm>
#include <exception>

#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/keyboard_provider.h"
#include "providers/restaurant_provider.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/pos_dialog_shell.h"

namespace FloorPlanNewFloorDialog {

Floor floorNamed(const QString& typedName, int floorCount)
{
    Floor floor;
    floor.id = QStringLiteral("floor_") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    floor.name = typedName.trimmed();
    floor.orderIndex = floorCount;
    floor.gridWidth = 1200;
    floor.gridHeight = 800;
    floor.colorHex = std::nullopt;
    floor.isActive = true;
    return floor;
}

std::optional<Floor> show(QWidget* context, RestaurantProvider& restaurant)
{
    QWidget* window = context ? context->window() : nullptr;
    const int fieldWidth = std::clamp((window ? window->width() : 800) - 80, 240, 380);
    // The fixed blue of the floor plan: the white label reads on it in both themes.
    const QColor blue = QColor(0x25, 0x63, 0xEB);
    PosDialogShell dialog({QStringLiteral("Nouvelle Salle / Zone"), QString(), QStringLiteral("layers"), blue, fieldWidth + 64, std::nullopt, true}, window);
    dialog.setObjectName(QStringLiteral("floorPlanNewFloorDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 8);
    auto* field = new QLineEdit(body);
    field->setObjectName(QStringLiteral("floorPlanNewFloorName"));
    field->setPlaceholderText(QStringLiteral("Ex: Terrasse Extérieure, Salon VIP..."));
    field->setMinimumHeight(44);
    field->setMinimumWidth(std::min(fieldWidth, 240));
    column->addWidget(field);
    dialog.setBody(body);

    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    cancel->setObjectName(QStringLiteral("floorPlanNewFloorCancel"));
    CartViews::styleButton(cancel, AppTheme::cardOf(context), AppTheme::textOf(context), 44, AppTheme::borderOf(context));
    auto* create = new QPushButton(QStringLiteral("Créer"), footer);
    create->setObjectName(QStringLiteral("floorPlanNewFloorCreate"));
    create->setIcon(glyphIcon(QStringLiteral("check"), Qt::white, 18));
    CartViews::styleButton(create, blue, Qt::white, 44, std::nullopt, true);
    create->setMinimumWidth(120);
    row->addWidget(cancel);
    row->addWidget(create);
    dialog.setFooter(footer);

    QPointer<QLineEdit> guardField(field);
    const auto detachKeyboard = [context, guardField] {
        if (VirtualKeyboardProvider* keyboard = context ? VirtualKeyboardProvider::of(context) : nullptr; keyboard && guardField)
            keyboard->detach(guardField);
    };
    std::optional<Floor> created;
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&] {
        CartViews::playClick(context);
        detachKeyboard();
        dialog.reject();
    });
    const auto confirm = [&] {
        CartViews::playClick(context);
        const QString name = field->text().trimmed();
        if (name.isEmpty())
            return;
        detachKeyboard();
        const Floor floor = floorNamed(name, int(restaurant.floors().size()));
        try {
            restaurant.saveFloor(floor);
            restaurant.selectFloor(floor.id);
        } catch (const std::exception& error) {
            // The dialog stays, its name kept, for another try.
            qWarning() << "[FloorPlanView] floor not saved:" << error.what();
            CartViews::playError(context);
            return;
        }
        created = floor;
        dialog.accept();
    };
    QObject::connect(create, &QPushButton::clicked, &dialog, confirm);
    // Enter in the field presses the default button: the floor is made once.
    create->setDefault(true);
    field->setFocus();
    dialog.exec();
    return created;
}

} // namespace FloorPlanNewFloorDialog
