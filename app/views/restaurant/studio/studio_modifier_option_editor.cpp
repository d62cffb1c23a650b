/*
 * Shows a small form with a name and a price supplement and turns it into a ProductModifier. The
 * constructor builds the fields and leads the action button, the Enter key and the on-screen
 * keyboard to confirm(). That method checks the input, fills the result and accepts the dialog.
 * Until then result() is empty, so callers read it once the dialog has finished as accepted.
 */
#include "views/restaurant/studio/studio_modifier_option_editor.h"

#include <cmath>

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "views/restaurant/studio/studio_look.h"
#include "views/widgets/dialog_keyboard.h"

namespace {

// The shell and the on-screen keyboard are both given kWidth + 48, which is 468, so the two places
// have to stay in step.
constexpr int kWidth = 420;

QString titleFor(const ModifierGroup& group, bool editing)
{
    return (editing ? QStringLiteral("Modifier l'option dans « ") : QStringLiteral("Nouvelle option dans « ")) + group.name
        + QStringLiteral(" »");
}

} // namespace

StudioModifierOptionEditor::StudioModifierOptionEditor(const ModifierGroup& group, const std::optional<ProductModifier>& existing,
                                                       QWidget* parent)
    : PosDialogShell({titleFor(group, existing.has_value()), QString(), QStringLiteral("tune"), QColor(0xFF2563EB), kWidth + 48, std::nullopt, true},
                     parent)
    , _group(group)
    , _existing(existing)
{
    setObjectName(QStringLiteral("studioModifierOptionEditor"));
    ManagementForm::ScrolledFields fields = ManagementForm::scrolledFields(this);
    StudioLook::TextField name = StudioLook::textField(QStringLiteral("Intitulé de l'option"),
                                                       QStringLiteral("Ex: Sauce Maison ou Supplément Cheddar Affiné"),
                                                       QStringLiteral("add_circle_outline"), fields.body);
    _name = name.edit;
    _name->setObjectName(QStringLiteral("studioOptionName"));
    _name->setText(existing ? existing->name : QString());
    fields.column->addWidget(name.row);
    StudioLook::TextField price = StudioLook::textField(QStringLiteral("Supplément TTC (0 = Inclus)"), QStringLiteral("0.00"),
                                                        QStringLiteral("payments"), fields.body);
    _price = price.edit;
    _price->setObjectName(QStringLiteral("studioOptionPrice"));
    _price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _price->setText(existing ? priceText(existing->price_delta) : QStringLiteral("0"));
    fields.column->addWidget(price.row);
    // Fills `_error`, which confirm() and the price's textChanged handler use later. It therefore
    // has to come before the connections below.
    setBody(ManagementForm::overErrorLine(this, fields, _error, QStringLiteral("studioOptionErrorBox"),
                                          QStringLiteral("studioOptionError")));

    _footer = FormLook::footer(this, {QStringLiteral("studioOptionCancel"),
                                      existing ? QStringLiteral("Enregistrer") : QStringLiteral("Ajouter"),
                                      QStringLiteral("studioOptionConfirm"), QStringLiteral("check"), QColor(0xFF2563EB)});
    _footer.action->setMinimumWidth(150);
    connect(_footer.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_footer.action, &QPushButton::clicked, this, &StudioModifierOptionEditor::confirm);
    connect(_name, &QLineEdit::returnPressed, this, &StudioModifierOptionEditor::confirm);
    connect(_price, &QLineEdit::returnPressed, this, &StudioModifierOptionEditor::confirm);
    // The first change to the price after a refusal clears the message; without a message there is
    // nothing to reset.
    connect(_price, &QLineEdit::textChanged, this, [this] {
        if (!errorText().isEmpty())
            ManagementForm::setError(this, _error, QString());
    });

    _keyboard = new DialogKeyboard(this, {kWidth + 48, 660, 600, 0});
    // Without an on-screen keyboard the fields work as ordinary line edits and no tap handlers are
    // installed.
    if (_keyboard->provider()) {
        _keyboard->onTap(_name, [this] { _keyboard->attach(_name, QStringLiteral("Intitulé de l'option"), false, [this] { confirm(); }, true); });
        _keyboard->onTap(_price, [this] { _keyboard->attach(_price, QStringLiteral("0.00"), true, [this] { confirm(); }, true); });
    }
    // finished is emitted for accepting and rejecting alike, so the keyboard is let go on both
    // ways out.
    connect(this, &QDialog::finished, this, [this] { _keyboard->releaseLater({_name, _price}); });
    _name->setFocus();
}

// QString::number ignores the locale, so the decimal sign is a point on every system: 0.5 gives
// "0.50", which parsePrice reads back as 0.5.
QString StudioModifierOptionEditor::priceText(double price)
{
    return QString::number(price, 'f', 2);
}

std::optional<double> StudioModifierOptionEditor::parsePrice(const QString& text)
{
    QString cleaned = text.trimmed();
    cleaned.replace(QLatin1Char(','), QLatin1Char('.'));
    if (cleaned.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = cleaned.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

void StudioModifierOptionEditor::confirm()
{
    const QString name = _name->text().trimmed();
    if (name.isEmpty())
        return;
    const std::optional<double> price = parsePrice(_price->text());
    if (!price) {
        // The dialog stays open with `_result` still empty, and the focus goes to the field to
        // correct.
        ManagementForm::setError(this, _error, QStringLiteral("Supplément invalide : saisissez un montant positif (ex. 2.50)."));
        _price->setFocus();
        return;
    }
    ProductModifier option;
    // Keeping the id of an edited option is what lets the caller find and replace it in the stored
    // group. A new option takes its id from the current time in milliseconds.
    option.id = _existing ? _existing->id : QStringLiteral("mod_") + QString::number(QDateTime::currentMSecsSinceEpoch());
    option.group_id = _group.id;
    option.name = name;
    option.price_delta = *price;
    option.is_default = false;
    option.max_qty = 1;
    // Must be set before accept(), because accept() emits finished and the caller reads result()
    // from there.
    _result = option;
    accept();
}
