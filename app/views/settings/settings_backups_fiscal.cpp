/*
 * Builds the fiscal card and runs its three actions: checking the hash chain of sales and
 * closings, exporting the FEC file and exporting the latest UBL invoice. Each one marks its button
 * busy, runs the database work on the thread pool through runAsync, and handles the result on the
 * UI thread. Errors travel back as text in an Outcome. The check keeps its report in `_hashChain`,
 * from which refreshFiscalCard draws the banner, while the exports open a save picker once their
 * content is ready. Each action has its own busy flag, so one does not block another.
 */
#include "views/settings/settings_backups_tab.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/services/accounting_export_service.h"
#include "core/services/moroccan_fiscal_archive_service.h"
#include "providers/settings_provider.h"
#include "views/settings/settings_backups_async.h"
#include "views/settings/settings_backups_card.h"
#include "views/settings/settings_rows.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/payment/button_progress_ring.h"

using namespace CartViews;
using SettingsBackupsCard::ButtonLook;

namespace {

// What a worker hands back: its value, or the text of the error it met.
template <typename T>
struct Outcome {
    // Holds a default value when `error` is set, so the error has to be tested first. T must be
    // default-constructible.
    T value{};
    std::optional<QString> error;
};

// Runs `work` on the calling thread, here a pool thread, and turns a std::exception into its text.
// The callbacks can then read the future without a worker error being thrown at them.
template <typename T, typename Work>
Outcome<T> guarded(Work work)
{
    Outcome<T> outcome;
    try {
        outcome.value = work();
    } catch (const std::exception& error) {
        outcome.error = QString::fromUtf8(error.what());
    }
    return outcome;
}

} // namespace

// Creates the buttons, rings and banner that the other methods reach through members, so it has to
// run before them.
QWidget* SettingsBackupsTab::buildFiscalCard()
{
    const auto card = SettingsBackupsCard::sectionCard(QStringLiteral("receipt_long"), AppTheme::accentOrangeOf(this),
                                                       QStringLiteral("Conformité & Archive Fiscale Maroc (CGI Art. 211 / CNC)"),
                                                       QStringLiteral("Chaînage cryptographique SHA-256 anti-altération des ventes & clôtures Z, export FEC (CGNC) et facture UBL 2.1."),
                                                       this);
    QWidget* actions = SettingsBackupsCard::wrappingRow(600, card.frame, 10);
    _hashChainButton = SettingsBackupsCard::button(QStringLiteral("Vérifier Chaîne SHA-256"), QStringLiteral("verified"), AppTheme::primaryGreenOf(this),
                                                   ButtonLook::filled, QStringLiteral("backupsVerifyHashChain"), actions);
    // Each ring takes the text colour of its button: white on the filled one, the blue accent on
    // the outlined ones.
    _hashChainRing = new ButtonProgressRing(_hashChainButton, Qt::white);
    _fecButton = SettingsBackupsCard::button(QStringLiteral("Exporter FEC (CSV)"), QStringLiteral("summarize"), AppTheme::accentBlueOf(this), ButtonLook::outlined,
                                             QStringLiteral("backupsExportFec"), actions);
    _fecRing = new ButtonProgressRing(_fecButton, AppTheme::accentBlueOf(this));
    _ublButton = SettingsBackupsCard::button(QStringLiteral("Exporter Dernière Facture UBL 2.1 (XML)"), QStringLiteral("receipt"), AppTheme::accentBlueOf(this),
                                             ButtonLook::outlined, QStringLiteral("backupsExportUbl"), actions);
    _ublRing = new ButtonProgressRing(_ublButton, AppTheme::accentBlueOf(this));
    for (QPushButton* b : { _hashChainButton, _fecButton, _ublButton })
        actions->layout()->addWidget(b);
    card.body->addWidget(actions);
    connect(_hashChainButton, &QPushButton::clicked, this, &SettingsBackupsTab::verifyFiscalHashChain);
    connect(_fecButton, &QPushButton::clicked, this, &SettingsBackupsTab::exportCncFecCsv);
    connect(_ublButton, &QPushButton::clicked, this, &SettingsBackupsTab::exportLatestUbl21Xml);
    // Stays hidden until a check has produced a report.
    _hashChainBanner = SettingsBackupsCard::banner(QStringLiteral("backupsHashChainBanner"), card.frame);
    card.body->addWidget(_hashChainBanner);
    return card.frame;
}

// Draws the banner from the stored report alone, so it can be called again without a new check. No
// report means no banner.
void SettingsBackupsTab::refreshFiscalCard()
{
    if (!_hashChain) {
        _hashChainBanner->hide();
        return;
    }
    const FiscalHashChain::Report& r = *_hashChain;
    if (r.valid)
        SettingsBackupsCard::showBanner(_hashChainBanner,
                                        QStringLiteral("Chaîne fiscale SHA-256 valide : %1 vente(s) et %2 clôture(s) Z vérifiées sans altération.")
                                            .arg(r.checkedSales)
                                            .arg(r.checkedShifts),
                                        true);
    else
        SettingsBackupsCard::showBanner(_hashChainBanner,
                                        QStringLiteral("Rupture détectée (%1) : ").arg(r.brokenRefs.size()) + r.brokenRefs.join(QStringLiteral(", ")), false);
}

// Ends in one of three ways: the check could not run, the chain is valid, or it has broken
// references. The last two store a report and update the banner; an error gives a message and
// leaves the stored report as it was.
void SettingsBackupsTab::verifyFiscalHashChain()
{
    if (_busyHashChain)
        return;
    playClick(this);
    setBusy(_hashChainButton, _hashChainRing, _busyHashChain, true);
    // The worker captures the database pointer and not the tab, because the work goes on after the
    // tab is closed. The database therefore has to outlive the work.
    PosDatabase* db = &_holders.database();
    SettingsBackupsAsync::runAsync<Outcome<FiscalHashChain::Report>>(
        this, [db] { return guarded<FiscalHashChain::Report>([db] { return MoroccanFiscalArchiveService::verifyIntegrity(*db); }); },
        [this](const QFuture<Outcome<FiscalHashChain::Report>>& future) {
            const Outcome<FiscalHashChain::Report> outcome = future.result();
            if (outcome.error) {
                playError(this);
                showSnack(QStringLiteral("Erreur de vérification SHA-256 : ") + *outcome.error, Tone::error);
            } else {
                // Stored before the refresh, which reads the member and not the outcome.
                _hashChain = outcome.value;
                refreshFiscalCard();
                const FiscalHashChain::Report& r = outcome.value;
                if (r.valid) {
                    playSuccess(this);
                    showSnack(QStringLiteral("Chaîne SHA-256 intègre : %1 vente(s) et %2 clôture(s) Z vérifiées.").arg(r.checkedSales).arg(r.checkedShifts),
                              Tone::success);
                } else {
                    playError(this);
                    // The message gives the full count but names at most three references: with
                    // five broken ones it says 5 and lists the first three. The banner has the
                    // rest.
                    showSnack(QStringLiteral("Altération détectée sur %1 référence(s) : ").arg(r.brokenRefs.size()) + r.brokenRefs.mid(0, 3).join(QStringLiteral(", ")),
                              Tone::error);
                }
            }
            setBusy(_hashChainButton, _hashChainRing, _busyHashChain, false);
            emit actionFinished();
        });
}

// The content is built in the background, but the picker opens in the callback because dialogs
// belong to the UI thread. The button stays busy through both, until the file is saved or the
// picker is left.
void SettingsBackupsTab::exportCncFecCsv()
{
    if (_busyFec)
        return;
    playClick(this);
    setBusy(_fecButton, _fecRing, _busyFec, true);
    PosDatabase* db = &_holders.database();
    // Read here on the UI thread and copied into the worker, which then does not touch the
    // settings.
    const QString currency = _settings.currency();
    SettingsBackupsAsync::runAsync<Outcome<std::optional<QString>>>(
        this, [db, currency] { return guarded<std::optional<QString>>([db, currency] { return MoroccanFiscalArchiveService::buildCncFecCsv(*db, currency); }); },
        [this](const QFuture<Outcome<std::optional<QString>>>& future) {
            const Outcome<std::optional<QString>> outcome = future.result();
            // Taken before the picker opens. The picker runs its own event loop, in which the tab
            // can be destroyed.
            const QPointer<SettingsBackupsTab> self(this);
            try {
                // Throwing the worker's error again sends it to the catch below, so a failed build
                // and a failed save share one message and one clean-up.
                if (outcome.error)
                    throw std::runtime_error(outcome.error->toStdString());
                // An empty optional means there is no sale to export. That is not an error, so the
                // message is neutral and no picker opens.
                if (!outcome.value) {
                    showSnack(QStringLiteral("Aucune vente enregistrée à exporter en FEC."), Tone::neutral);
                } else {
                    const QString name = QStringLiteral("kavri_fec_cgnc_") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".csv");
                    const QString path = AccountingExportService::saveCsvWithPicker(*outcome.value, name, this);
                    // Leaves without resetting the busy state, since the button, the ring and the
                    // flag went with the tab.
                    if (!self)
                        return;
                    // An empty path means that no file is announced; the code goes on to release
                    // the button without a message.
                    if (!path.isEmpty()) {
                        playSuccess(this);
                        showSnack(QStringLiteral("Fichier FEC (CGNC) exporté : ") + path, Tone::success);
                    }
                }
            } catch (const std::exception& error) {
                // The save can also throw after the tab is gone, and then there is nobody left to
                // tell.
                if (!self)
                    return;
                playError(this);
                showSnack(QStringLiteral("Erreur d'export FEC : ") + QString::fromUtf8(error.what()), Tone::error);
            }
            setBusy(_fecButton, _fecRing, _busyFec, false);
            emit actionFinished();
        });
}

// Follows the same course as the FEC export, with the company's details added and an XML file as
// the result.
void SettingsBackupsTab::exportLatestUbl21Xml()
{
    if (_busyUbl)
        return;
    playClick(this);
    setBusy(_ublButton, _ublRing, _busyUbl, true);
    PosDatabase* db = &_holders.database();
    // A plain copy of the settings made on the UI thread. The worker owns its copy, so a change
    // made in the settings during the build does not reach this invoice.
    MoroccanFiscalArchiveService::CompanySettings company;
    company.companyName = _settings.companyName();
    company.companyAddress = _settings.companyAddress();
    company.companyIce = _settings.companyIce();
    company.companyIf = _settings.companyIf();
    company.companyRc = _settings.companyRc();
    company.companyPatente = _settings.companyPatente();
    company.currency = _settings.currency();
    using Latest = std::optional<MoroccanFiscalArchiveService::LatestUblInvoice>;
    SettingsBackupsAsync::runAsync<Outcome<Latest>>(
        this, [db, company] { return guarded<Latest>([db, company] { return MoroccanFiscalArchiveService::buildLatestUbl21Invoice(*db, company); }); },
        [this](const QFuture<Outcome<Latest>>& future) {
            // Two layers are nested here: `error` tells whether the build failed, and an empty
            // `value` tells that there was no sale to invoice.
            const Outcome<Latest> outcome = future.result();
            const QPointer<SettingsBackupsTab> self(this);
            try {
                if (outcome.error)
                    throw std::runtime_error(outcome.error->toStdString());
                if (!outcome.value) {
                    showSnack(QStringLiteral("Aucune facture/vente disponible pour l'export UBL 2.1."), Tone::neutral);
                } else {
                    // The builder supplies the suggested file name together with the XML, unlike
                    // the FEC export, which makes its name from the current day.
                    const QString path = MoroccanFiscalArchiveService::saveXmlWithPicker(outcome.value->suggestedFileName, outcome.value->xml, this);
                    // Same rule as in the FEC export: no member may be touched once the picker has
                    // outlived the tab.
                    if (!self)
                        return;
                    if (!path.isEmpty()) {
                        playSuccess(this);
                        showSnack(QStringLiteral("Facture UBL 2.1 (XML) exportée : ") + path, Tone::success);
                    }
                }
            } catch (const std::exception& error) {
                if (!self)
                    return;
                playError(this);
                showSnack(QStringLiteral("Erreur d'export UBL 2.1 : ") + QString::fromUtf8(error.what()), Tone::error);
            }
            // Reached after a success, an empty result, an empty path and a caught error alike, so
            // the button is released in each case.
            setBusy(_ublButton, _ublRing, _busyUbl, false);
            emit actionFinished();
        });
}
