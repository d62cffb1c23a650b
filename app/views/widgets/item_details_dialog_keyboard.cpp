// The line details dialog's own on-screen keyboard: each field attached with its hint on a tap,
// the header button, and the keyboard put away once the dialog has closed.
#include "views/widgets/item_details_dialog.h"

#include <QLineEdit>
#include <QToolButton>

#include "providers/keyboard_provider.h"
#include "views/widgets/dialog_keyboard.h"

// Gives each field its own tap handler, since the hint and the input mode differ per field: the
// price passes true where the two text fields pass false. Without a provider nothing is wired, but
// _keyboard itself stays set.
void ItemDetailsDialog::wireKeyboard(const QString& currencySymbol)
{
    _keyboard = new DialogKeyboard(this, {560, 680, 0, 0});
    if (!_keyboard->provider())
        return;
    addHeaderAction(_keyboard->headerButton(QStringLiteral("Clavier tactile"), [this] { toggleKeyboard(); }));
    const auto submit = [this] { save(); };
    if (_priceField)
        _keyboard->onTap(_priceField, [this, currencySymbol, submit] {
            _keyboard->attach(_priceField, QStringLiteral("Prix unitaire TTC (%1)").arg(currencySymbol), true, submit, true);
        });
    _keyboard->onTap(_serialField, [this, submit] {
        _keyboard->attach(_serialField, QStringLiteral("Code IMEI / Série"), false, submit, true);
    });
    _keyboard->onTap(_noteField, [this, submit] {
        _keyboard->attach(_noteField, QStringLiteral("Conditions de garantie / Note"), false, submit, true);
    });
    // finished is emitted on both accept and reject, so the fields are released however the dialog
    // ends.
    connect(this, &QDialog::finished, this, [this] {
        QList<QLineEdit*> fields{_serialField, _noteField};
        if (_priceField)
            fields << _priceField;
        _keyboard->releaseLater(fields);
    });
}

void ItemDetailsDialog::toggleKeyboard()
{
    VirtualKeyboardProvider* provider = _keyboard->provider();
    if (!provider)
        return;
    QLineEdit* attached = provider->activeController();
    // The null test on the attached field must come first: with custom prices off _priceField is
    // null too, and two nulls would compare equal and count as ours.
    const bool ours = attached && (attached == _serialField || attached == _noteField || attached == _priceField);
    if (provider->isVisible() || ours) {
        provider->toggleVisibility();
        return;
    }
    // With no keyboard up and none of our fields attached, the header button starts on the serial
    // field.
    _keyboard->attach(_serialField, QStringLiteral("Code IMEI / Série"), false, [this] { save(); }, true);
}
