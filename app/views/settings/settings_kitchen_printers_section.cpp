/*
 * Lays out the kitchen printers section, with a refresh button and one card per station, and runs
 * the test print that a card's button asks for. The test is asynchronous: it marks the station in
 * the draft, redraws so the buttons show it, and clears the mark when the printer service answers.
 * Both parts share the dialog's draft, whose state survives the rebuilding of the widgets.
 */
#include "views/settings/settings_kitchen_printers_section.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "core/utils/exception_text.h"
#include "config/app_theme.h"
#include "core/hardware/printer_service.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/settings/settings_backups_async.h"
#include "views/settings/settings_data_look.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_printing_actions.h"
#include "views/settings/settings_restaurant_rules.h"
#include "views/settings/settings_restaurant_tab.h"
#include "views/settings/settings_rows.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

// Each card receives its own copy of redraw, and the cards follow the order of stationCodes().
QWidget* buildKitchenPrintersSection(QuillonSettingsDialog& dialog, std::function<void()> redraw, QWidget* parent)
{
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("settingsKitchenPrinters"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(SettingsRows::sectionHeader(QStringLiteral("Imprimantes Multi-Stations (Bar / Cuisine / Grill / Pizza / Froid / Pâtisserie)"), section), 1);
    // A count rather than a flag, so the button stays disabled while at least one refresh is still
    // running.
    const bool loading = dialog.draft().printing.transient.systemRefreshes > 0;
    const QColor accent = AppTheme::accentBlueOf(parent);
    QPushButton* refresh = SettingsDataLook::button(QStringLiteral("Actualiser"), QStringLiteral("settingsKitchenPrintersRefresh"), accent, false, section);
    refresh->setIcon(glyphIcon(loading ? QStringLiteral("sync") : QStringLiteral("refresh"), accent, 20));
    refresh->setEnabled(!loading);
    QuillonSettingsDialog* owner = &dialog;
    QObject::connect(refresh, &QPushButton::clicked, section, [owner] { SettingsPrintingActions::refreshSystemPrinters(*owner); });
    head->addWidget(refresh, 0, Qt::AlignBottom);
    column->addLayout(head);
    column->addWidget(SettingsDataLook::note(QStringLiteral("Routage automatique des bons de fabrication vers l'imprimante thermique dédiée à chaque poste "
                                                            "(ou vers l'imprimante principale)."),
                                             section));
    for (const QString& code : SettingsRestaurantRules::stationCodes())
        column->addWidget(buildKitchenPrinterCard(dialog, code, redraw, section));
    return section;
}

void testKitchenStationPrinter(QuillonSettingsDialog& dialog, const QString& station)
{
    SettingsRestaurantDraft& d = dialog.draft().restaurant;
    // The test buttons are disabled during a test, but this check also stops a second call that
    // comes by another way.
    if (d.testingStation)
        return;
    const StationPrinterConfig config = d.syncedStationConfig(station);
    // Storing the synced configuration makes the draft agree with what is sent to the printer.
    d.setStationConfig(station, config);
    // Must be set before the redraw, which reads it to label and disable the buttons.
    d.testingStation = station;
    const auto redraw = [](QuillonSettingsDialog& window) {
        if (auto* tab = window.findChild<SettingsRestaurantTab*>())
            tab->refreshState();
    };
    redraw(dialog);
    // The dialog may be destroyed before the printer answers; the guarded pointer then turns null
    // and the callback leaves at once.
    QPointer<QuillonSettingsDialog> guard(&dialog);
    SettingsBackupsAsync::whenDone(&dialog, PrinterService::instance().testStationPrinter(config), [guard, station, redraw](QFuture<PrinterResult> done) {
        if (!guard)
            return;
        // Cleared before the visibility check, because a dialog that was merely hidden would
        // otherwise keep its test buttons disabled when shown again.
        guard->draft().restaurant.testingStation.reset();
        PrinterResult result;
        try {
            // QFuture::result rethrows an exception raised in the task, so a failed job ends up as
            // an error message instead of escaping into the event loop.
            result = done.result();
        } catch (const std::exception& error) {
            result.errorMessage = exceptionText(error);
        } catch (...) {
            // With no text to show, the message below falls back to "Erreur inconnue".
            result.errorMessage.reset();
        }
        // A hidden window gets neither sound nor message.
        if (!guard->isVisible())
            return;
        const QString name = SettingsRestaurantRules::stationName(station);
        if (result.success) {
            playSuccess(guard);
            guard->showMessage(QStringLiteral("Bon de test imprimé pour ") + name + QStringLiteral(" (") + result.destination.value_or(QStringLiteral("OK"))
                                   + QStringLiteral(")."),
                               false);
        } else {
            playError(guard);
            guard->showMessage(QStringLiteral("Échec test imprimante ") + name + QStringLiteral(" : ")
                                   + result.errorMessage.value_or(QStringLiteral("Erreur inconnue")),
                               true);
        }
        redraw(*guard);
    });
}
