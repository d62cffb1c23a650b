#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/database/integrity_check_result.h"
#include "core/services/fiscal_hash_chain.h"

class ButtonProgressRing;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QPlainTextEdit;
class QVBoxLayout;
class QuillonSettingsDialog;
class RootHolders;
class SettingsBackupsSnapshotDelegate;
class SettingsBackupsSnapshotModel;
class SettingsProvider;
class ToggleSwitch;
struct BackupOperationResult;

// Tab 12 "Sauvegardes & Sécurité": backups, fiscal archive, recovery code, automation settings
// and diagnostics. It edits nothing of the window's working copy: every action acts at once
// through the services, and the automation settings are stored by the card's own button.
//
// Its state lives as long as the tab is shown; the window builds a fresh one each time. Long
// work runs off the UI thread; an answer arriving after the tab is gone is dropped (watchers
// are children of the tab), while the work itself completes in its service.
class SettingsBackupsTab : public QWidget {
    Q_OBJECT

public:
    SettingsBackupsTab(QuillonSettingsDialog& dialog, QWidget* parent);
    ~SettingsBackupsTab() override;

    // The actions of the panel, also called by its buttons.
    void loadBackups();
    void toggleAutoBackup(bool value);
    void pickMirrorDirectory();
    void clearMirrorDirectory();
    void runManualBackup();
    void runIntegrityCheck();
    void importExternalDbFile();
    void confirmAndRestoreFile(const QString& path, const QString& displayName);
    void saveAutomationSettings();
    void verifyFiscalHashChain();
    void exportCncFecCsv();
    void exportLatestUbl21Xml();
    void regenerateAdminRecoveryCode();
    void loadRecentLogs();
    void exportDiagnosticsReport();

    bool isLoadingBackups() const { return _snapshotsLoading; }
    bool isLoadingLogs() const { return _logsLoading; }
    bool isRestoring() const { return _busyRestore; }
    // Whether any action of the panel is still waiting for its answer.
    bool isBusy() const;

signals:
    // After each action has ended and the panel shows its outcome (tests wait on it).
    void actionFinished();

private:
    enum class Tone { neutral, success, error };
    void showSnack(const QString& message, Tone tone);
    void syncFromSettings();
    // Reads the snapshot list, then runs `then` (else reports the action finished).
    void loadBackupsThen(std::function<void()> then);

    QWidget* buildBackupsCard();
    QWidget* buildFiscalCard();
    QWidget* buildSecurityCard();
    QWidget* buildDiagnosticsCard();
    QWidget* buildRecoveryBlock(QWidget* parent);
    QWidget* buildAutomationRows(QWidget* parent);

    void refreshBackupsCard();
    void refreshFiscalCard();
    void refreshRecoveryBlock();
    void refreshAutomationRows();
    void refreshLogBox();
    void setBusy(QPushButton* button, ButtonProgressRing* ring, bool& flag, bool busy);
    void restoreFinished(const QString& message, bool ok);

    QuillonSettingsDialog& _dialog;
    RootHolders& _holders;
    SettingsProvider& _settings;

    // State of the panel.
    bool _autoBackup = true;
    QString _mirrorDir;
    bool _autoEmailZReport = false;
    bool _loyaltyEnabled = true;
    bool _snapshotsLoading = false;
    std::optional<IntegrityCheckResult> _integrity;
    bool _busyBackup = false;
    bool _busyIntegrity = false;
    bool _busyRestore = false;
    // From a restore request until its file check or its confirmation has ended.
    bool _checkingRestore = false;
    bool _busyAutomation = false;
    bool _busyRecovery = false;
    bool _busyHashChain = false;
    bool _busyFec = false;
    bool _busyUbl = false;
    bool _busyDiagnostics = false;
    bool _logsLoading = false;
    QString _recentLogs;
    std::optional<FiscalHashChain::Report> _hashChain;
    std::optional<QString> _newRecoveryCode;

    // Card 1.
    ToggleSwitch* _autoBackupSwitch = nullptr;
    QLabel* _lastBackupLabel = nullptr;
    QLabel* _mirrorLabel = nullptr;
    QPushButton* _clearMirror = nullptr;
    QPushButton* _backupNow = nullptr;
    ButtonProgressRing* _backupRing = nullptr;
    QPushButton* _integrityButton = nullptr;
    ButtonProgressRing* _integrityRing = nullptr;
    QPushButton* _importButton = nullptr;
    QLabel* _integrityBanner = nullptr;
    QLabel* _snapshotsHeader = nullptr;
    QPushButton* _refreshSnapshots = nullptr;
    QStackedWidget* _snapshotsStack = nullptr;
    QListView* _snapshotsList = nullptr;
    SettingsBackupsSnapshotModel* _snapshots = nullptr;
    SettingsBackupsSnapshotDelegate* _snapshotDelegate = nullptr;
    // Card 2.
    QPushButton* _hashChainButton = nullptr;
    ButtonProgressRing* _hashChainRing = nullptr;
    QPushButton* _fecButton = nullptr;
    ButtonProgressRing* _fecRing = nullptr;
    QPushButton* _ublButton = nullptr;
    ButtonProgressRing* _ublRing = nullptr;
    QLabel* _hashChainBanner = nullptr;
    // Card 3.
    QWidget* _recoveryBox = nullptr;
    QLabel* _recoveryStatus = nullptr;
    QPushButton* _recoveryButton = nullptr;
    ButtonProgressRing* _recoveryRing = nullptr;
    QWidget* _recoveryCodeBox = nullptr;
    QLabel* _recoveryCode = nullptr;
    QLineEdit* _threshold = nullptr;
    QLineEdit* _ownerEmail = nullptr;
    QLineEdit* _pointsPerUnit = nullptr;
    QLineEdit* _pointValue = nullptr;
    QLineEdit* _drivers = nullptr;
    QWidget* _loyaltyPair = nullptr;
    QPushButton* _saveAutomation = nullptr;
    ButtonProgressRing* _saveAutomationRing = nullptr;
    // Card 4.
    QPushButton* _refreshLogs = nullptr;
    QPushButton* _exportDiagnostics = nullptr;
    ButtonProgressRing* _diagnosticsRing = nullptr;
    QStackedWidget* _logStack = nullptr;
    QPlainTextEdit* _logText = nullptr;
};
