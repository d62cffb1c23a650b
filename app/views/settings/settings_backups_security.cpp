/*
 * Builds the security card of the backups tab and handles its two actions, generating an admin
 * recovery code and saving the automation settings. The builders create the widgets and keep them
 * in members; the refresh methods then fill in what depends on state, so they can run only after
 * the builders. The switches change member copies alone, and these reach the settings together
 * with the text of the fields when the save button is pressed. Each action holds a busy flag while
 * it runs and emits actionFinished when it ends.
 */
#include "views/settings/settings_backups_tab.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/services/admin_recovery_service.h"
#include "providers/settings_provider.h"
#include "providers/settings_provider_update.h"
#include "views/settings/settings_backups_card.h"
#include "views/settings/settings_backups_format.h"
#include "views/settings/settings_rows.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/literal_ampersands.h"
#include "views/widgets/payment/button_progress_ring.h"

using namespace CartViews;
using SettingsBackupsCard::ButtonLook;

namespace {

QLabel* help(const QString& text, QWidget* parent)
{
    return SettingsBackupsCard::muted(text, parent, 11);
}

// A field of the automation rows with its help line under it.
QLineEdit* addField(QBoxLayout* into, const QString& label, const QString& key, const QString& hint, bool numeric, const QString& helpText, QWidget* parent)
{
    SettingsRows::TextFieldOptions options;
    options.fieldKey = key;
    options.isNumeric = numeric;
    options.hint = hint;
    const auto field = SettingsRows::textField(label, QString(), options, parent);
    if (numeric)
        field.field->setFont(SettingsBackupsCard::monospace(field.field->font(), 14));
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(field.row);
    if (!helpText.isEmpty())
        column->addWidget(help(helpText, parent));
    // The stretch takes the spare height, so a field without help text stays at the top, level
    // with a neighbour that has some. The owner e-mail beside the cash threshold is such a case.
    column->addStretch(1);
    // Each column gets the same stretch factor, so two fields added to one row share its width
    // evenly.
    into->addLayout(column, 1);
    return field.field;
}

} // namespace

QWidget* SettingsBackupsTab::buildSecurityCard()
{
    const auto card = SettingsBackupsCard::sectionCard(QStringLiteral("shield"), AppTheme::primaryGreenOf(this), QStringLiteral("Sécurité, Récupération Admin & Automatisations"),
                                                       QStringLiteral("Code d'urgence anti-blocage, plafond espèces, Rapport Z e-mail, fidélité et livreurs."), this);
    card.body->addWidget(buildRecoveryBlock(card.frame));
    card.body->addWidget(buildAutomationRows(card.frame));
    return card.frame;
}

// Leaves the status text, the button caption and the frame colours unset, and does not decide
// whether the code area shows. refreshRecoveryBlock does all of that, so it has to run once before
// the block is of use.
QWidget* SettingsBackupsTab::buildRecoveryBlock(QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("backupsRecoveryBox"));
    _recoveryBox = box;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    QWidget* statusRow = SettingsBackupsCard::wrappingRow(520, box);
    _recoveryStatus = new QLabel(box);
    _recoveryStatus->setObjectName(QStringLiteral("backupsRecoveryStatus"));
    _recoveryStatus->setWordWrap(true);
    // Rich text is set explicitly because refreshRecoveryBlock writes HTML here, an icon glyph in
    // its own font followed by the bold status.
    _recoveryStatus->setTextFormat(Qt::RichText);
    // QLayout::addWidget takes no stretch factor, hence the cast. It is unchecked and relies on
    // wrappingRow installing a QBoxLayout; another kind of layout there would make this undefined
    // behaviour.
    static_cast<QBoxLayout*>(statusRow->layout())->addWidget(_recoveryStatus, 1);
    _recoveryButton = SettingsBackupsCard::button(QString(), QStringLiteral("key"), AppTheme::accentOrangeOf(this), ButtonLook::outlined,
                                                  QStringLiteral("backupsRecoveryGenerate"), box);
    _recoveryRing = new ButtonProgressRing(_recoveryButton, AppTheme::accentOrangeOf(this));
    statusRow->layout()->addWidget(_recoveryButton);
    column->addWidget(statusRow);
    connect(_recoveryButton, &QPushButton::clicked, this, &SettingsBackupsTab::regenerateAdminRecoveryCode);

    _recoveryCodeBox = new QWidget(box);
    auto* codeColumn = new QVBoxLayout(_recoveryCodeBox);
    codeColumn->setContentsMargins(0, 0, 0, 0);
    codeColumn->setSpacing(8);
    QWidget* codeRow = SettingsBackupsCard::wrappingRow(460, _recoveryCodeBox);
    _recoveryCode = new QLabel(_recoveryCodeBox);
    _recoveryCode->setObjectName(QStringLiteral("backupsRecoveryCode"));
    _recoveryCode->setAlignment(Qt::AlignCenter);
    // Pinned left to right, so a right-to-left interface does not change how the code is laid out.
    _recoveryCode->setLayoutDirection(Qt::LeftToRight);
    // Lets the code be selected by hand as well as through the copy button.
    _recoveryCode->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont codeFont = SettingsBackupsCard::monospace(font(), 22, true);
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    _recoveryCode->setFont(codeFont);
    // The first placeholder occurs twice, so the same green colours the text and the border.
    _recoveryCode->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 2px solid %1; border-radius: 10px; padding: 10px; }")
                                     .arg(colourText(AppTheme::primaryGreenOf(this)), colourText(AppTheme::surfaceOf(this))));
    static_cast<QBoxLayout*>(codeRow->layout())->addWidget(_recoveryCode, 1);
    auto* copy = SettingsBackupsCard::button(QStringLiteral("Copier"), QStringLiteral("content_copy"), AppTheme::accentBlueOf(this), ButtonLook::filled,
                                             QStringLiteral("backupsRecoveryCopy"), _recoveryCodeBox);
    codeRow->layout()->addWidget(copy);
    codeColumn->addWidget(codeRow);
    auto* warning = new QLabel(QStringLiteral("Ce code unique remplace tout code précédent et ne sera plus réaffiché. Conservez-le en lieu sûr."), _recoveryCodeBox);
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 600;").arg(colourText(AppTheme::accentOrangeOf(this))));
    codeColumn->addWidget(warning);
    column->addWidget(_recoveryCodeBox);
    // Reads the member at click time, so after another generation the same button copies the newer
    // code. Without a code the click does nothing and shows no message.
    connect(copy, &QPushButton::clicked, this, [this] {
        if (!_newRecoveryCode)
            return;
        QApplication::clipboard()->setText(*_newRecoveryCode);
        showSnack(QStringLiteral("Code de récupération copié dans le presse-papier."), Tone::success);
    });
    return box;
}

// Whether a code is configured is judged from the stored hash, and blanks alone count as none. The
// readable code comes only from _newRecoveryCode, so with a hash but no such value the status says
// configured while the code area stays hidden.
void SettingsBackupsTab::refreshRecoveryBlock()
{
    const bool configured = !_settings.adminRecoveryCodeHash().trimmed().isEmpty();
    const QColor tone = configured ? AppTheme::primaryGreenOf(this) : AppTheme::accentOrangeOf(this);
    _recoveryBox->setStyleSheet(QStringLiteral("#backupsRecoveryBox { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                    .arg(colourText(withAlpha(tone, 0.06)), colourText(withAlpha(tone, 0.5))));
    const QString text = configured ? QStringLiteral("Code de Récupération Admin configuré") : QStringLiteral("Aucun Code de Récupération Admin généré");
    // The label's own text is HTML, so the bare wording is kept in a property where it can be read
    // without the markup.
    _recoveryStatus->setProperty("plainText", text);
    // The five values go through one arg call, which replaces them in a single pass; a percent
    // sign inside an inserted value is not taken for a placeholder.
    _recoveryStatus->setText(QStringLiteral("<span style=\"font-family:'%1'; font-size:18px; color:%2;\">%3</span>&nbsp; <b style=\"color:%4;\">%5</b>")
                                 .arg(iconFont(18).family(), colourText(tone), iconText(configured ? QStringLiteral("shield") : QStringLiteral("warning")),
                                      colourText(AppTheme::textOf(this)), text.toHtmlEscaped()));
    _recoveryButton->setText(configured ? QStringLiteral("Régénérer Code de Récupération") : QStringLiteral("Générer Code de Récupération"));
    _recoveryCodeBox->setVisible(_newRecoveryCode.has_value());
    // Without a new code the label is emptied too, so no earlier text remains in the hidden box.
    _recoveryCode->setText(_newRecoveryCode.value_or(QString()));
}

// Runs from start to end in the click handler. The member is assigned only once the service has
// returned, so if generation throws, the earlier value of _newRecoveryCode stays and the block is
// not refreshed. Both branches release the busy flag, and the signal follows either outcome.
void SettingsBackupsTab::regenerateAdminRecoveryCode()
{
    if (_busyRecovery)
        return;
    playClick(this);
    setBusy(_recoveryButton, _recoveryRing, _busyRecovery, true);
    // The service stores the digest through the settings store, which lives on this thread.
    try {
        _newRecoveryCode = _holders.recovery().generateAndStoreRecoveryCode();
        setBusy(_recoveryButton, _recoveryRing, _busyRecovery, false);
        refreshRecoveryBlock();
        playSuccess(this);
        showSnack(QStringLiteral("Nouveau Code de Récupération Admin généré. Conservez-le en lieu sûr."), Tone::success);
    } catch (const std::exception& error) {
        setBusy(_recoveryButton, _recoveryRing, _busyRecovery, false);
        showSnack(QStringLiteral("Erreur de génération du code : ") + QString::fromUtf8(error.what()), Tone::error);
    }
    emit actionFinished();
}

// The switches start from the stored settings, but addField creates its fields empty, so their
// text has to be set before a save. Otherwise the blank fields would be what
// saveAutomationSettings reads. The visibility of the loyalty fields is left to
// refreshAutomationRows.
QWidget* SettingsBackupsTab::buildAutomationRows(QWidget* parent)
{
    auto* rows = new QWidget(parent);
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(12);
    // Read once while building: the captions and help lines below keep this symbol until the rows
    // are built again.
    const QString symbol = _settings.currencySymbol();

    QWidget* pair = SettingsBackupsCard::wrappingRow(560, rows);
    auto* pairLayout = static_cast<QBoxLayout*>(pair->layout());
    const QString thresholdLabel = QStringLiteral("Seuil alerte plafond espèces (") + symbol + QLatin1Char(')');
    _threshold = addField(pairLayout, thresholdLabel, QStringLiteral("backupsCashDropThreshold"), thresholdLabel, true,
                          QStringLiteral("0 = alerte désactivée (ex: 5000)"), pair);
    _ownerEmail = addField(pairLayout, QStringLiteral("E-mail propriétaire (Rapport Z auto)"), QStringLiteral("backupsOwnerEmail"),
                           QStringLiteral("E-mail propriétaire pour Rapport Z"), false, QString(), pair);
    _ownerEmail->setPlaceholderText(QStringLiteral("gerant@maboutique.ma"));
    column->addWidget(pair);

    column->addWidget(SettingsRows::switchRow(QStringLiteral("Envoyer automatiquement le Rapport Z par e-mail à chaque clôture"), _settings.autoEmailZReport(),
                                              [this](bool value) {
                                                  playClick(this);
                                                  // Only the member changes here; nothing is stored
                                                  // until the save button is pressed.
                                                  _autoEmailZReport = value;
                                              },
                                              rows, QStringLiteral("Nécessite une configuration SMTP valide et une adresse e-mail propriétaire."),
                                              QStringLiteral("backupsAutoEmailZRow"))
                          .row);
    auto* divider = new QFrame(rows);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(colourText(AppTheme::borderOf(this))));
    column->addWidget(divider);
    column->addWidget(SettingsRows::switchRow(QStringLiteral("Activer le programme de fidélité clients (Points)"), _settings.loyaltyEnabled(),
                                              [this](bool value) {
                                                  playClick(this);
                                                  _loyaltyEnabled = value;
                                                  // Shows or hides the two loyalty fields at once,
                                                  // before anything is saved.
                                                  refreshAutomationRows();
                                              },
                                              rows, QStringLiteral("Cumul et conversion de points de fidélité sur le compte client."),
                                              QStringLiteral("backupsLoyaltyRow"))
                          .row);

    // Kept as a member so that both loyalty fields can be shown or hidden as one widget.
    _loyaltyPair = SettingsBackupsCard::wrappingRow(560, rows);
    auto* loyaltyLayout = static_cast<QBoxLayout*>(_loyaltyPair->layout());
    // By the two help lines, a rate of 0.1 gives 10 points for 100 spent, and at a point value of
    // 1.0 those points are worth 10 of discount.
    _pointsPerUnit = addField(loyaltyLayout, QStringLiteral("Points gagnés par 1 ") + symbol, QStringLiteral("backupsLoyaltyPointsPerUnit"),
                              QStringLiteral("Points gagnés par 1 ") + symbol + QStringLiteral(" dépensé"), true,
                              QStringLiteral("Ex: 0.1 = 1 point pour 10 ") + symbol, _loyaltyPair);
    _pointValue = addField(loyaltyLayout, QStringLiteral("Valeur d'un point (") + symbol + QLatin1Char(')'), QStringLiteral("backupsLoyaltyPointValue"),
                           QStringLiteral("Valeur de remise par point (") + symbol + QLatin1Char(')'), true,
                           QStringLiteral("Ex: 1.0 = 1 point vaut 1 ") + symbol + QStringLiteral(" de remise"), _loyaltyPair);
    column->addWidget(_loyaltyPair);

    auto* driversLayout = new QHBoxLayout;
    const QString driversLabel = QStringLiteral("Livreurs & plateformes de livraison (séparés par virgule)");
    _drivers = addField(driversLayout, driversLabel, QStringLiteral("backupsDeliveryDrivers"), QStringLiteral("Liste des livreurs séparés par des virgules"), false,
                        QString(), rows);
    // The caption has the field as buddy, so a lone "&" would read as a shortcut mark; the help
    // keeps the plain text.
    for (QLabel* caption : _drivers->parentWidget()->findChildren<QLabel*>()) {
        // The search returns the labels found under the field's parent, help lines included where
        // there are some; the buddy test picks out the caption, which is the one to be escaped.
        if (caption->buddy() == _drivers)
            caption->setText(literalAmpersands(driversLabel));
    }
    _drivers->setPlaceholderText(QStringLiteral("Livreur 1, Livreur 2, Glovo, Jumia Food, Yassir"));
    column->addLayout(driversLayout);

    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    _saveAutomation = SettingsBackupsCard::button(QStringLiteral("Enregistrer ces paramètres"), QStringLiteral("save"), AppTheme::primaryGreenOf(this),
                                                  ButtonLook::filled, QStringLiteral("backupsSaveAutomation"), rows);
    // White stands out on the filled button, whereas the outlined recovery button has its ring in
    // the accent colour.
    _saveAutomationRing = new ButtonProgressRing(_saveAutomation, Qt::white);
    saveRow->addWidget(_saveAutomation);
    column->addLayout(saveRow);
    connect(_saveAutomation, &QPushButton::clicked, this, &SettingsBackupsTab::saveAutomationSettings);
    return rows;
}

// Hiding the pair does not clear its fields, so their values come back when the programme is
// switched on again, and a save made meanwhile still includes them.
void SettingsBackupsTab::refreshAutomationRows()
{
    _loyaltyPair->setVisible(_loyaltyEnabled);
}

// Gathers seven values into a single SettingsUpdate and saves them with one call, so the user gets
// one message for the whole group. The fields keep their text if the save fails, which lets the
// user try again without typing it anew.
void SettingsBackupsTab::saveAutomationSettings()
{
    if (_busyAutomation)
        return;
    playClick(this);
    setBusy(_saveAutomation, _saveAutomationRing, _busyAutomation, true);
    SettingsUpdate u;
    // A text that parseDecimal cannot turn into a number falls back to 0.0, which the help line
    // describes as the alert being off. The loyalty rate and point value below fall back to 0.1
    // and 1.0 instead. A zero that was parsed is kept, since value_or replaces only a missing
    // value.
    u.cashDropAlertThreshold = SettingsBackupsFormat::parseDecimal(_threshold->text()).value_or(0.0);
    u.autoEmailZReport = _autoEmailZReport;
    u.ownerReportEmail = _ownerEmail->text().trimmed();
    u.loyaltyEnabled = _loyaltyEnabled;
    u.loyaltyPointsPerCurrency = SettingsBackupsFormat::parseDecimal(_pointsPerUnit->text()).value_or(0.1);
    u.loyaltyPointValue = SettingsBackupsFormat::parseDecimal(_pointValue->text()).value_or(1.0);
    // Stored as one text with only its outer blanks removed: " A, B " becomes "A, B". The names
    // are not split here.
    u.deliveryDriversCsv = _drivers->text().trimmed();
    const SettingsResult result = _settings.saveSettings(u);
    if (result.success) {
        playSuccess(this);
        showSnack(QStringLiteral("Paramètres de sécurité, alertes, fidélité et livreurs enregistrés."), Tone::success);
    } else {
        playError(this);
        showSnack(QStringLiteral("Erreur d'enregistrement : ") + result.message, Tone::error);
    }
    // Released after either outcome and before the signal, so whoever listens to it finds the
    // button ready again.
    setBusy(_saveAutomation, _saveAutomationRing, _busyAutomation, false);
    emit actionFinished();
}
