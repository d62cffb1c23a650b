#include "views/restaurant/floor_name_form_dialog.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/restaurant_provider.h"
#include "views/restaurant/table_batch_placement.h"
#include "views/restaurant/table_batch_shape_picker.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"

using namespace CartViews;

QSize FloorNameFormDialog::contentSizeFor(QSize window)
{
    return {std::clamp(window.width() - 32, 300, 520), std::max(window.height() - 32, 240)};
}

namespace {

int widthOf(const FloorNameFormDialog::Texts& texts, QSize window)
{
    return texts.widthFor ? texts.widthFor(window) : FloorNameFormDialog::contentSizeFor(window).width();
}

} // namespace

Floor FloorNameFormDialog::floorNamed(const QString& typedName, int floorCount)
{
    Floor floor;
    floor.id = TableBatchPlacement::newFloorId();
    floor.name = typedName.trimmed();
    floor.orderIndex = floorCount;
    floor.gridWidth = TableBatchPlacement::kDefaultGridWidth;
    floor.gridHeight = TableBatchPlacement::kDefaultGridHeight;
    floor.colorHex = std::nullopt;
    floor.isActive = true;
    return floor;
}

std::optional<Floor> FloorNameFormDialog::createFloor(QWidget* parent, RestaurantProvider& restaurant, const Texts& texts)
{
    FloorNameFormDialog form(texts, parent);
    std::optional<Floor> created;
    form._taker = [&](const QString& name) {
        const Floor floor = floorNamed(name, int(restaurant.floors().size()));
        if (!TableFormLook::guardedWrite(&form, [&] { restaurant.saveFloor(floor); }))
            return false;
        created = floor;
        // Saved, the floor stays even if choosing it fails; that failure is said all the same.
        TableFormLook::guardedWrite(&form, [&] { restaurant.selectFloor(floor.id); });
        return true;
    };
    form.exec();
    return created;
}

FloorNameFormDialog::FloorNameFormDialog(const Texts& texts, QWidget* parent)
    : PosDialogShell({texts.title, QString(), QStringLiteral("layers"), texts.actionColour, widthOf(texts, OrderPanelStyle::windowSizeOf(parent)),
                      contentSizeFor(OrderPanelStyle::windowSizeOf(parent)).height(), false},
                     parent)
{
    setObjectName(QStringLiteral("floorNameFormDialog"));
    setModal(true);

    auto* scroll = new TableFormScroll(this);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(8);
    auto* caption = new QLabel(texts.fieldLabel, body);
    caption->setObjectName(QStringLiteral("floorNameLabel"));
    caption->setWordWrap(true);
    caption->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(this))));
    column->addWidget(caption);
    caption->setVisible(!texts.fieldLabel.isEmpty());
    _nameCtrl = new QLineEdit(texts.initialValue, body);
    _nameCtrl->setPlaceholderText(texts.hint);
    _nameCtrl->setObjectName(QStringLiteral("floorNameField"));
    _nameCtrl->setMinimumHeight(48);
    _nameCtrl->setClearButtonEnabled(true);
    caption->setBuddy(_nameCtrl);
    column->addWidget(_nameCtrl);
    column->addStretch();
    scroll->setWidget(body);
    setBody(scroll);

    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    cancel->setObjectName(QStringLiteral("floorNameCancel"));
    cancel->setAutoDefault(false);
    styleButton(cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderStrongOf(this));
    _action = new QPushButton(texts.actionLabel, footer);
    _action->setObjectName(QStringLiteral("floorNameAction"));
    _action->setDefault(true);
    _action->setIcon(glyphIcon(texts.actionIcon, Qt::white, 20));
    _action->setIconSize(QSize(20, 20));
    styleButton(_action, texts.actionColour, Qt::white, 48, std::nullopt, true);
    row->addWidget(cancel, 2);
    row->addWidget(_action, 3);
    setFooter(footer);

    connect(cancel, &QPushButton::clicked, this, [this] {
        playClick(this);
        reject();
    });
    connect(_action, &QPushButton::clicked, this, &FloorNameFormDialog::submit);
    connect(_nameCtrl, &QLineEdit::returnPressed, this, &FloorNameFormDialog::submit);

    const int width = widthOf(texts, OrderPanelStyle::windowSizeOf(parent));
    const QString keyboardHint = !texts.fieldLabel.isEmpty() ? texts.fieldLabel : !texts.hint.isEmpty() ? texts.hint : texts.title;
    _keyboard = TableFormLook::attachFieldKeyboard(this, _nameCtrl, keyboardHint, {width, std::max(width, 640), 560, 560},
                                                   [this] { submit(); });
    _nameCtrl->setFocus();
    _nameCtrl->selectAll();
}

std::optional<QString> FloorNameFormDialog::ask(QWidget* parent, const Texts& texts)
{
    FloorNameFormDialog dialog(texts, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.name();
}

void FloorNameFormDialog::submit()
{
    // Enter in the field reaches both the field and the default button: one submit per press,
    // so that a refused save is not tried twice.
    const QString name = _nameCtrl->text().trimmed();
    if (name.isEmpty() || _result || _submittedThisTurn)
        return;
    _submittedThisTurn = true;
    QTimer::singleShot(0, this, [this] { _submittedThisTurn = false; });
    playClick(this);
    if (_taker && !_taker(name))
        return;
    _result = name;
    accept();
}

void FloorNameFormDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    TableFormLook::fitFormHeight(this);
}
