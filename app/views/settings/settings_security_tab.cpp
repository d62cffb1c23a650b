/*
 * Builds the security sub-tab, whose switches, idle delay, discount threshold and supervisor PIN
 * write into the dialog's working copy as they are changed. The threshold is the involved part: a
 * text field and a slider edit the same number, and the draft keeps both that number and the text
 * as typed. Each control updates the draft first, then the other control, then the label. The two
 * directions are kept from answering each other by a signal blocker one way and by listening to
 * textEdited the other way.
 */
#include "views/settings/settings_security_tab.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_rows.h"
#include "views/settings/settings_security_rules.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/field_suffix.h"

using namespace CartViews;

namespace {

QLabel* paragraph(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(colourText(AppTheme::textMutedOf(parent))));
    return label;
}

} // namespace

SettingsSecurityTab::SettingsSecurityTab(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("settingsSecurityTab"));
    // Pointers to fields of this working copy are kept by the switches below, so it has to outlive
    // the tab.
    SettingsWorkingCopy& d = dialog.draft();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Appel Responsable & Validation Caisse (Supermarché / Grande Boutique)"), this));
    column->addWidget(paragraph(QStringLiteral("Dans les magasins à forte affluence, configurez les actions sensibles qui bloquent l'opération et requièrent "
                                               "la validation explicite d'un Responsable ou Administrateur par code PIN."),
                                this));
    addRule(column, QStringLiteral("Exiger la validation Responsable pour vider / annuler la commande complète (Void Order)"), &d.managerPinRequiredOnVoidOrder,
            QStringLiteral("settingsRuleVoidOrder"));
    addRule(column, QStringLiteral("Exiger la validation Responsable pour supprimer un article scanné (Void Item)"), &d.managerPinRequiredOnVoidItem,
            QStringLiteral("settingsRuleVoidItem"));
    addRule(column, QStringLiteral("Exiger la validation Responsable pour modifier manuellement le prix unitaire"), &d.managerPinRequiredOnPriceChange,
            QStringLiteral("settingsRulePriceChange"));
    // The last argument ties this switch to the threshold box, which is built just after it so
    // that it sits right under the switch.
    addRule(column, QStringLiteral("Exiger la validation Responsable sur remise supérieure au seuil"), &d.managerPinRequiredOnDiscount,
            QStringLiteral("settingsRuleDiscount"), true);
    _threshold = buildThreshold();
    // The switch callback runs only on a change, so the starting visibility has to be set here
    // from the draft.
    _threshold->setVisible(d.managerPinRequiredOnDiscount);
    column->addWidget(_threshold);
    addRule(column, QStringLiteral("Exiger la validation Responsable pour les remboursements et retours (Refunds)"), &d.managerPinRequiredOnRefund,
            QStringLiteral("settingsRuleRefund"));
    addRule(column, QStringLiteral("Exiger la validation Responsable pour ouvrir manuellement le tiroir sans vente (No-Sale)"), &d.managerPinRequiredOnOpenDrawer,
            QStringLiteral("settingsRuleOpenDrawer"));

    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Verrouillage de Poste & Sécurité Caisse"), this));
    addRule(column, QStringLiteral("Verrouiller automatiquement le poste après chaque vente validée (Lock after sale)"), &d.lockAfterSale,
            QStringLiteral("settingsRuleLockAfterSale"));
    // The callback stores the wanted delay and returns what was really stored: a step down from 0
    // asks for -1, and 0 is both kept and handed back. Zero means no automatic lock, and no upper
    // limit is applied here.
    QWidget* idle = SettingsRows::stepperRow(QStringLiteral("Délai d'inactivité avant verrouillage automatique du poste :"), d.autoLockMinutes,
                                             QStringLiteral("min (0 = désactivé)"),
                                             [this](qint64 wanted) { return _dialog.draft().autoLockMinutes = std::max<qint64>(0, wanted); }, this);
    idle->setObjectName(QStringLiteral("settingsAutoLockRow"));
    column->addWidget(idle);

    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Code PIN Maître Superviseur (Secours)"), this));
    column->addWidget(paragraph(QStringLiteral("Code PIN maître de secours (4 à 8 chiffres non triviaux, hors 1234/0000). Laissez vide pour n'autoriser "
                                               "que les codes PIN individuels des comptes Responsable / Administrateur."),
                                this));
    // Leading alignment keeps the PIN row at its own width instead of stretching it across the
    // column.
    column->addWidget(buildSupervisorPin(), 0, Qt::AlignLeading);
    column->addStretch(1);
}

void SettingsSecurityTab::addRule(QVBoxLayout* column, const QString& label, bool* value, const QString& key, bool showsThreshold)
{
    // One callback serves every rule, writing through `value` to the field it was given. It reads
    // _threshold when the switch is used, not when it is built, so the discount rule may be added
    // while the box does not exist yet; the null test covers that stretch.
    column->addWidget(SettingsRows::switchRow(label, *value,
                                              [this, value, showsThreshold](bool on) {
                                                  *value = on;
                                                  if (showsThreshold && _threshold)
                                                      _threshold->setVisible(on);
                                              },
                                              this, std::nullopt, key)
                          .row);
}

QWidget* SettingsSecurityTab::buildThreshold()
{
    SettingsWorkingCopy& d = _dialog.draft();
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("settingsThresholdBox"));
    // The selector names the box itself. A bare rule would pass the border and background on to
    // the labels inside.
    box->setStyleSheet(QStringLiteral("#settingsThresholdBox { background: %1; border: 1px solid %2; border-radius: 12px; }")
                           .arg(colourText(AppTheme::panelRecessedOf(this)), colourText(AppTheme::borderOf(this))));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Seuil maximum de remise accordable par le caissier (%) :"), box);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; border: none; background: transparent;").arg(colourText(AppTheme::textOf(this))));
    top->addWidget(label, 1);
    // Starts from the text kept in the draft, not from the number, so an entry comes back just as
    // it was typed when the tab is rebuilt.
    _thresholdField = new QLineEdit(d.managerDiscountThresholdText, box);
    _thresholdField->setObjectName(QStringLiteral("settings_discount_threshold_field"));
    _thresholdField->setFixedSize(96, 48);
    _thresholdField->setMaxLength(6);
    // Restricts the characters, not the form: "1.2.3" can be typed, and making a number of it is
    // left to the draft. The field does not take ownership of a validator, so it is made the
    // parent.
    _thresholdField->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]{0,6}")), _thresholdField));
    _thresholdField->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; padding: 0 8px; font-size: 14px; }"
                                                  "QLineEdit:focus { border: 2px solid %4; }")
                                       .arg(colourText(AppTheme::cardOf(this)), colourText(AppTheme::textOf(this)),
                                            colourText(AppTheme::borderStrongOf(this)), colourText(AppTheme::accentBlueOf(this))));
    // The suffix sits inside the field's end.
    QLabel* suffix = FieldSuffix::attach(_thresholdField, QStringLiteral("%"), 6);
    suffix->setObjectName(QStringLiteral("settingsThresholdSuffix"));
    suffix->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; background: transparent; border: none;").arg(colourText(AppTheme::textMutedOf(this))));
    SettingsRows::keyboardOnTap(_thresholdField, QStringLiteral("Seuil remise (%)"), true);
    top->addWidget(_thresholdField, 0, Qt::AlignVCenter);
    column->addLayout(top);
    // textEdited is sent for the user's edits and not for setText(), so the text written by the
    // slider below does not come back through here.
    connect(_thresholdField, &QLineEdit::textEdited, this, [this](const QString& text) {
        SettingsWorkingCopy& draft = _dialog.draft();
        draft.managerDiscountThresholdText = text;
        // The draft must read the new text before the slider and the label are updated, as both
        // show the number and not the text.
        draft.readThresholdText();
        // Without the blocker the slider would answer with its own rounded value and rewrite the
        // field during typing: a threshold of 12.3 sits at position 25, which would turn the text
        // into "12.5".
        const QSignalBlocker quiet(_thresholdSlider);
        _thresholdSlider->setValue(int(std::round(draft.managerDiscountThreshold * 2)));
        refreshThresholdLabel();
    });

    auto* bottom = new QHBoxLayout;
    _thresholdSlider = new QSlider(Qt::Horizontal, box);
    _thresholdSlider->setObjectName(QStringLiteral("settingsThresholdSlider"));
    // One position is half a point, so 0 to 200 covers 0 to 100 %. The range has to be set before
    // the value: 60 % is position 120, which a slider's default maximum of 99 would cut.
    _thresholdSlider->setRange(0, 200);
    _thresholdSlider->setMinimumHeight(40);
    // Placed before valueChanged is connected, so merely opening the tab does not round a stored
    // 12.3 to 12.5. The clamp keeps an out-of-range stored number on the scale without changing
    // the draft.
    _thresholdSlider->setValue(int(std::round(std::clamp(d.managerDiscountThreshold, 0.0, 100.0) * 2)));
    bottom->addWidget(_thresholdSlider, 1);
    _thresholdValue = new QLabel(box);
    _thresholdValue->setObjectName(QStringLiteral("settingsThresholdValue"));
    _thresholdValue->setMinimumWidth(56);
    _thresholdValue->setStyleSheet(QStringLiteral("color: %1; font-weight: 800; border: none; background: transparent;").arg(colourText(AppTheme::accentBlueOf(this))));
    bottom->addWidget(_thresholdValue);
    column->addLayout(bottom);
    connect(_thresholdSlider, &QSlider::valueChanged, this, [this](int position) {
        SettingsWorkingCopy& draft = _dialog.draft();
        // Position 25 gives 12.5 and the text "12.5"; position 30 gives 15 and the text "15".
        // Number and text are written together so that the draft never holds two different
        // thresholds after a slide.
        draft.managerDiscountThreshold = SettingsSecurityRules::snapThreshold(position / 2.0);
        draft.managerDiscountThresholdText = SettingsSecurityRules::formatThresholdPercent(draft.managerDiscountThreshold);
        _thresholdField->setText(draft.managerDiscountThresholdText);
        refreshThresholdLabel();
    });
    // The label is still empty at this point, as setting the slider's value earlier reached no
    // handler.
    refreshThresholdLabel();
    return box;
}

void SettingsSecurityTab::refreshThresholdLabel()
{
    // Clamped for display only, in line with the slider; the number in the draft stays as it is.
    _thresholdValue->setText(SettingsSecurityRules::formatThresholdPercent(std::clamp(_dialog.draft().managerDiscountThreshold, 0.0, 100.0)) + QStringLiteral("%"));
}

QWidget* SettingsSecurityTab::buildSupervisorPin()
{
    SettingsRows::TextFieldOptions options;
    options.fieldKey = QStringLiteral("settings_supervisor_pin_field");
    options.isNumeric = true;
    options.obscureText = true;
    // The field is filled from the draft, so a PIN typed but not yet saved is still there when the
    // tab is rebuilt.
    const SettingsRows::TextField pin = SettingsRows::textField(QStringLiteral("Code PIN Superviseur (4 à 8 chiffres) :"), _dialog.draft().supervisorPin, options, this);
    pin.row->setMaximumWidth(320);
    pin.row->setMinimumWidth(std::min(320, 240));
    pin.field->setMaxLength(8);
    // Accepts zero to eight digits, so a half-typed code can stand in the field and an empty one,
    // meaning disabled, remains possible.
    pin.field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), pin.field));
    pin.field->setPlaceholderText(QStringLiteral("Vide = désactivé"));
    // Asks an input method for digits and tells it not to predict or remember what is typed.
    pin.field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    connect(pin.field, &QLineEdit::textEdited, this, [this](const QString& text) {
        _dialog.draft().supervisorPin = text;
        // Marks that the user touched the PIN, which the text alone cannot tell: clearing the
        // field also leaves an empty string. Filling the field in code does not send textEdited,
        // so showing the tab leaves the mark alone.
        _dialog.draft().supervisorPinEdited = true;
    });
    return pin.row;
}
