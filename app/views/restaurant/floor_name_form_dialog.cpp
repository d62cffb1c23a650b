/*
 * Asks for a floor's name in a modal form with one field and, through `createFloor`, stores the
 * floor as well. The action button, Enter in the field and the on-screen keyboard all end in
 * `submit`, which runs `_taker` when there is one, then sets `_result` and accepts. `ask` sets no
 * taker and reads the name once the form has closed; `createFloor` sets one that saves, so the
 * form closes only after the save has succeeded.
 */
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
#include "views/widgets/form_look.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"

using namespace CartViews;

// A 1024 × 768 window gives 520 × 736, the width being capped; a 310 × 260 one gives 300 × 240,
// both lower limits applying.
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

// The count serves as the order index: with three floors numbered 0 to 2, the new one gets 3 and
// comes last.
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
    // The taker refers to locals of this function, which holds because `exec` returns before they
    // go. The floor is built anew on each try, with the count of floors at that moment.
    form._taker = [&](const QString& name) {
        const Floor floor = floorNamed(name, int(restaurant.floors().size()));
        if (!TableFormLook::guardedWrite(&form, [&] { restaurant.saveFloor(floor); }))
            return false;
        created = floor;
        // Saved, the floor stays even if choosing it fails; that failure is said all the same.
        TableFormLook::guardedWrite(&form, [&] { restaurant.selectFloor(floor.id); });
        return true;
    };
    // The dialog's own result is not needed: `created` is set only once the save has gone through.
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

    auto* scroll = new FormScroll(this);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(8);
    QLabel* caption = FormLook::caption(texts.fieldLabel, body);
    caption->setObjectName(QStringLiteral("floorNameLabel"));
    caption->setWordWrap(true);
    column->addWidget(caption);
    caption->setVisible(!texts.fieldLabel.isEmpty());
    _nameCtrl = FormLook::textField(QStringLiteral("floorNameField"), texts.initialValue, 48, body);
    _nameCtrl->setPlaceholderText(texts.hint);
    caption->setBuddy(_nameCtrl);
    column->addWidget(_nameCtrl);
    column->addStretch();
    scroll->setWidget(body);
    setBody(scroll);

    const FormLook::Footer footer = FormLook::footer(
        this, {QStringLiteral("floorNameCancel"), texts.actionLabel, QStringLiteral("floorNameAction"), texts.actionIcon, texts.actionColour, true});
    QPushButton* cancel = footer.cancel;
    _action = footer.action;

    connect(cancel, &QPushButton::clicked, this, [this] {
        playClick(this);
        reject();
    });
    connect(_action, &QPushButton::clicked, this, &FloorNameFormDialog::submit);
    connect(_nameCtrl, &QLineEdit::returnPressed, this, &FloorNameFormDialog::submit);

    const int width = widthOf(texts, OrderPanelStyle::windowSizeOf(parent));
    // The keyboard is headed by the first text that is not empty: caption, placeholder, then
    // title.
    const QString keyboardHint = !texts.fieldLabel.isEmpty() ? texts.fieldLabel : !texts.hint.isEmpty() ? texts.hint : texts.title;
    _keyboard = FormLook::attachFieldKeyboard(this, _nameCtrl, keyboardHint, {width, std::max(width, 640), 560, 560},
                                                   [this] { submit(); });
    _nameCtrl->setFocus();
    // The initial name is selected whole, so that typing replaces it when renaming.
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
    // The flag falls when the event loop next runs: a second signal from the same key press still
    // finds it set, while a later press can try again. Tied to the form, the timer does nothing
    // once the form is gone.
    QTimer::singleShot(0, this, [this] { _submittedThisTurn = false; });
    playClick(this);
    // A refusal leaves `_result` empty, which keeps the form open and lets the next `submit`
    // through.
    if (_taker && !_taker(name))
        return;
    _result = name;
    accept();
}

void FloorNameFormDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    FormLook::fitFormHeight(this);
}
