/*
 * Builds the card for Android printers: transport choice, status of the selected printer, search
 * and cash drawer test. It is a picture of the draft and its transient part at build time; clicks
 * go to the printing actions, which receive the dialog and a copy of the value chosen. The
 * printing rules decide the status text and which found device counts as selected, so this code
 * only turns their answers into widgets. The status line alone can be redrawn in place, through
 * the object names of its two labels.
 */
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_printing_actions.h"
#include "views/settings/settings_printing_parts.h"
#include "views/settings/settings_printing_rules.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace SettingsPrintingParts {

namespace {

// Shared by the first build and the later refresh, so both show the same wording and colours. The
// icon label must already have the icon font, because its glyph is set as plain text.
void showStatus(QuillonSettingsDialog& dialog, QLabel* icon, QLabel* text)
{
    const SettingsPrintingRules::DeviceSummary summary = SettingsPrintingRules::selectedDeviceSummary(dialog.draft().printing);
    const QColor colour = summary.ready ? AppTheme::primaryGreenOf(&dialog) : AppTheme::accentOrangeOf(&dialog);
    icon->setText(iconText(summary.ready ? QStringLiteral("check_circle") : QStringLiteral("info")));
    icon->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(colourText(colour)));
    text->setText(summary.text);
    text->setProperty("ready", summary.ready);
}

} // namespace

// Looks the labels up by name and does nothing when the tab has no mobile card. Just these two
// labels change, so the other widgets of the tab, including a field being typed in, are left
// alone.
void refreshMobileStatus(QuillonSettingsDialog& dialog, QWidget* tab)
{
    auto* text = tab->findChild<QLabel*>(QStringLiteral("android_selected_printer_status"));
    auto* icon = tab->findChild<QLabel*>(QStringLiteral("android_selected_printer_status_icon"));
    if (text && icon)
        showStatus(dialog, icon, text);
}

QWidget* mobileCard(QuillonSettingsDialog& dialog, QWidget* parent)
{
    // These references serve only while the card is built. The click handlers capture the guarded
    // dialog and copies instead, because the draft may have changed by the time they run.
    const SettingsPrintingDraft& d = dialog.draft().printing;
    const SettingsPrintingTransient& t = d.transient;
    const QColor accent = AppTheme::accentBlueOf(parent);
    const QColor success = AppTheme::primaryGreenOf(parent);
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("android_mobile_hardware_card"));
    card->setStyleSheet(QStringLiteral("#android_mobile_hardware_card { background: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg(colourText(withAlpha(accent, 0.06)), colourText(withAlpha(accent, 0.3))));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("Matériel Mobile Android (Bluetooth / USB OTG / Sunmi & iMin)"), card);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; font-size: 14px; background: transparent; border: none;").arg(colourText(AppTheme::textOf(parent))));
    column->addWidget(title);
    auto* subtitle = new QLabel(QStringLiteral("Sélectionnez le mode de transport mobile, recherchez vos imprimantes thermiques et testez le tiroir-caisse."), card);
    subtitle->setWordWrap(true);
    subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; background: transparent; border: none;").arg(colourText(AppTheme::textMutedOf(parent))));
    column->addWidget(subtitle);

    QPointer<QuillonSettingsDialog> guard(&dialog);
    // `key` becomes the button's object name, while `transport` is the value compared with the
    // draft and passed on when clicked. The labels hold accented text and need fromUtf8; the other
    // three are plain ASCII.
    struct Pill {
        const char* icon;
        const char* label;
        const char* key;
        const char* transport;
    };
    static const Pill pills[] = {
        { "router", "Réseau TCP/IP", "android_transport_network_pill", "network" },
        { "settings_input_component", "Bluetooth SPP", "android_transport_bluetooth_pill", "bluetooth" },
        { "cable", "USB OTG", "android_transport_usb_pill", "usb" },
        { "point_of_sale", "Sunmi / iMin Intégré", "android_transport_sunmi_pill", "sunmi" },
    };
    auto* pillRow = new QWidget(card);
    auto* pillFlow = new ComboBuilderFlowLayout(pillRow, 8);
    pillFlow->setContentsMargins(0, 0, 0, 0);
    for (const Pill& pill : pills) {
        const QString transport = QString::fromLatin1(pill.transport);
        // An exact comparison, so at most one pill is drawn selected.
        const bool selected = d.androidPrinterTransport == transport;
        QPushButton* button = choiceChip(QString::fromUtf8(pill.label), selected, accent, pillRow);
        button->setObjectName(QString::fromLatin1(pill.key));
        button->setIcon(glyphIcon(QString::fromLatin1(pill.icon), selected ? accent : AppTheme::textMutedOf(parent), 18));
        // `transport` is copied into the handler because the loop variable ends with each pass.
        QObject::connect(button, &QPushButton::clicked, card, [guard, transport] { SettingsPrintingActions::selectAndroidTransport(*guard, transport); });
        pillFlow->addWidget(button);
    }
    column->addWidget(pillRow);

    auto* status = new QHBoxLayout;
    status->setSpacing(8);
    auto* statusIcon = new QLabel(card);
    // This name and the one of the text label below are what refreshMobileStatus searches for;
    // change them in both places.
    statusIcon->setObjectName(QStringLiteral("android_selected_printer_status_icon"));
    statusIcon->setFont(iconFont(20));
    auto* statusText = new QLabel(card);
    statusText->setObjectName(QStringLiteral("android_selected_printer_status"));
    statusText->setWordWrap(true);
    statusText->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; background: transparent; border: none;").arg(colourText(AppTheme::textOf(parent))));
    showStatus(dialog, statusIcon, statusText);
    status->addWidget(statusIcon, 0, Qt::AlignTop);
    status->addWidget(statusText, 1);
    column->addLayout(status);

    auto* actions = new QWidget(card);
    auto* actionFlow = new ComboBuilderFlowLayout(actions, 8);
    actionFlow->setContentsMargins(0, 0, 0, 0);
    auto* discover = new QPushButton(t.discoveryRunning ? QStringLiteral("Recherche en cours...") : QStringLiteral("Rechercher imprimantes"), actions);
    discover->setObjectName(QStringLiteral("android_discover_printers_btn"));
    discover->setAutoDefault(false);
    // Disabled during a search, so this button can't start a second one on top of it.
    discover->setEnabled(!t.discoveryRunning);
    styleButton(discover, accent, Qt::white, 44, std::nullopt, true);
    setBusyIcon(discover, QStringLiteral("search"), t.discoveryRunning, Qt::white);
    QObject::connect(discover, &QPushButton::clicked, card, [guard] { SettingsPrintingActions::discoverAndroidPrinters(*guard); });
    actionFlow->addWidget(discover);
    // Read from the window's draft, outside the printing part, so a change to that switch counts
    // here before it is saved.
    const bool drawerAllowed = dialog.draft().cashDrawerEnabled;
    auto* drawer = new QPushButton(QStringLiteral("Tester tiroir-caisse"), actions);
    drawer->setObjectName(QStringLiteral("android_test_drawer_btn"));
    drawer->setAutoDefault(false);
    // Any running test blocks the button, not just the drawer's own. The text colour follows
    // drawerAllowed alone, and the waiting glyph appears only for the drawer test.
    drawer->setEnabled(drawerAllowed && !t.anyTestRunning());
    styleButton(drawer, AppTheme::surfaceOf(parent), drawerAllowed ? AppTheme::textOf(parent) : AppTheme::textSubtleOf(parent), 44, AppTheme::borderStrongOf(parent), true);
    setBusyIcon(drawer, QStringLiteral("point_of_sale"), t.drawerTestRunning, AppTheme::textOf(parent));
    QObject::connect(drawer, &QPushButton::clicked, card, [guard] { SettingsPrintingActions::testCashDrawer(*guard); });
    actionFlow->addWidget(drawer);
    column->addWidget(actions);

    if (t.discoveryMessage) {
        auto* message = new QLabel(*t.discoveryMessage, card);
        message->setObjectName(QStringLiteral("android_discovery_message"));
        message->setWordWrap(true);
        message->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; background: transparent; border: none;")
                                   .arg(colourText(t.discovered.isEmpty() ? AppTheme::textMutedOf(parent) : success)));
        column->addWidget(message);
    }
    if (!t.discovered.isEmpty()) {
        auto* chips = new QWidget(card);
        auto* flow = new ComboBuilderFlowLayout(chips, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        // Each handler keeps its own copy of the device, since a later search can replace the list
        // while the chips are still shown.
        for (const AndroidPrinterDevice& device : t.discovered) {
            QPushButton* chip = choiceChip(SettingsPrintingRules::discoveredChipLabel(device), SettingsPrintingRules::isDiscoveredDeviceSelected(d, device), success, chips);
            // The name is derived from the device itself, so a chip keeps it across rebuilds
            // whatever its place in the list.
            chip->setObjectName(SettingsPrintingRules::discoveredChipKey(device));
            QObject::connect(chip, &QPushButton::clicked, card, [guard, device] { SettingsPrintingActions::chooseDiscoveredPrinter(*guard, device); });
            flow->addWidget(chip);
        }
        // The hint needs a finished search that left the list empty. Before the first search, and
        // while one is running, neither chips nor hint are shown.
        column->addWidget(chips);
    } else if (t.discoveryDone && !t.discoveryRunning) {
        auto* hint = new QLabel(QStringLiteral("Astuce : associez votre imprimante Bluetooth dans les paramètres Android ou branchez votre adaptateur "
                                               "USB OTG avant de relancer la recherche."),
                                card);
        hint->setObjectName(QStringLiteral("android_discovery_hint"));
        hint->setWordWrap(true);
        hint->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-style: italic; background: transparent; border: none;").arg(colourText(AppTheme::textMutedOf(parent))));
        column->addWidget(hint);
    }
    return card;
}

} // namespace SettingsPrintingParts
