/*
 * Builds the tab's four cards in one column, fills them from the stored settings, and holds the
 * helpers for notices and for the busy state of buttons. Data runs one way in this code, from the
 * settings provider into members and line edits. Building has to come first, because the fill step
 * writes into line edits that are null until then.
 */
#include "views/settings/settings_backups_tab.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/settings_provider.h"
#include "views/auth/keyboard_attach_hook.h"
#include "utils/rounding.h"
#include "views/settings/settings_backups_format.h"
#include "views/settings/settings_dialog.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/payment/button_progress_ring.h"

using namespace CartViews;

SettingsBackupsTab::SettingsBackupsTab(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
    , _holders(RootHolders::require(&dialog))
    , _settings(dialog.settings())
{
    setObjectName(QStringLiteral("settingsBackupsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(16);
    column->addWidget(buildBackupsCard());
    column->addWidget(buildFiscalCard());
    column->addWidget(buildSecurityCard());
    column->addWidget(buildDiagnosticsCard());
    column->addStretch(1);

    // Runs after the build calls because it writes to the line edits without a null check, and
    // before the refresh calls so that the members it loads are already set.
    syncFromSettings();
    refreshBackupsCard();
    refreshFiscalCard();
    refreshRecoveryBlock();
    refreshAutomationRows();
    loadBackups();
    loadRecentLogs();
}

SettingsBackupsTab::~SettingsBackupsTab()
{
    // This body runs before the QWidget base destructor deletes the child widgets, so the field
    // pointers can still be passed to detach here.
    for (QLineEdit* field : { _threshold, _ownerEmail, _pointsPerUnit, _pointValue, _drivers })
        KeyboardAttachHook::detach(field);
}

bool SettingsBackupsTab::isBusy() const
{
    // The two loading flags count beside the button actions, so a tab that is merely reading its
    // snapshot list or logs is busy too.
    return _snapshotsLoading || _logsLoading || _busyBackup || _busyIntegrity || _checkingRestore || _busyRestore || _busyAutomation || _busyRecovery
        || _busyHashChain || _busyFec || _busyUbl || _busyDiagnostics;
}

void SettingsBackupsTab::showSnack(const QString& message, Tone tone)
{
    const NoticeTone noticeTone = tone == Tone::error ? NoticeTone::error : tone == Tone::success ? NoticeTone::success : NoticeTone::neutral;
    showNotice(this, message, noticeTone, 4000);
}

void SettingsBackupsTab::syncFromSettings()
{
    // These four go into members, not into line edits, so setting them here shows nothing by
    // itself.
    _autoBackup = _settings.autoBackupEnabled();
    _mirrorDir = _settings.autoBackupMirrorDir();
    _autoEmailZReport = _settings.autoEmailZReport();
    _loyaltyEnabled = _settings.loyaltyEnabled();
    _threshold->setText(Rounding::fixedText(_settings.cashDropAlertThreshold(), 0));
    _ownerEmail->setText(_settings.ownerReportEmail());
    _pointsPerUnit->setText(SettingsBackupsFormat::shortestDecimal(_settings.loyaltyPointsPerCurrency()));
    _pointValue->setText(SettingsBackupsFormat::shortestDecimal(_settings.loyaltyPointValue()));
    _drivers->setText(_settings.deliveryDriversCsv());
}

void SettingsBackupsTab::setBusy(QPushButton* button, ButtonProgressRing* ring, bool& flag, bool busy)
{
    // The flag comes by reference, so passing a member that isBusy() reads keeps that answer, the
    // button and the ring in step. It is set even when the button or ring is null.
    flag = busy;
    if (button)
        button->setEnabled(!busy);
    if (ring)
        ring->setRunning(busy);
}
