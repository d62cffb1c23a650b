#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDialog>
#include <QFuture>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QVector>

#include "app/models/shift.h"
#include "providers/auth_provider.h"
#include "providers/settings_provider.h"
#include "providers/shift_provider.h"

class AuthProvider;
class CartCashier;
class PosDatabase;
class RootHolders;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QThreadPool;
class QTabBar;
class QToolButton;
class QVBoxLayout;
class SettingsProvider;
class ShiftProvider;
class SqliteConnection;
class ShiftReportDocuments;
class ShiftTabBar;

// The tabs of a cash session, in their order; the index is the opener's first tab.
enum class ShiftTabKind { summary, movements, close, history };

// What every body of one open cash session dialog reads and writes. Lives exactly as long as
// the dialog, so a count or a movement typed on one tab survives a look at another.
struct ShiftDialogState {
    QString startCash = QStringLiteral("500.00");
    bool startCashUntouched = true;
    QString cashierName;
    QString movementAmount;
    QString movementReason;
    bool isCashIn = true;
    bool isRecordingMovement = false;
    QString countedCash;
    bool printZReport = true;
    bool isClosing = false;
    bool isOpening = false;
    bool blindFiguresUnlocked = false;
    bool showBillCounter = false;
    QMap<int, int> billCounts;
    std::optional<QVariantMap> detailedReport;
    int detailedReportGeneration = 0;
    bool isLoadingDetailedReport = false;
    int detailedReportLoads = 0;
    // The X report button waits for its report: further presses are ignored meanwhile.
    bool isPreparingXReport = false;
    // The history load: done once per dialog and again when the open shift changes or a count
    // resets it. While it runs `historyLoading` is set and `history` keeps the last list, if any.
    std::optional<QList<Shift>> history;
    bool historyLoading = false;
    int historyGeneration = 0;
    std::optional<QString> historyShiftId;
};

// What a report read gives back: the report, or the error that stopped it.
struct ShiftReportRead {
    QVariantMap report;
    std::optional<QString> error;
};

// The cash session dialog: the opening view with no shift open, else its tabs (0 summary,
// 1 movements, 2 close, 3 history). It ends with no result, or with "switch_user".
//
// It follows the shift, settings and authentication holders found above its parent: every
// change they announce rebuilds the visible tabs, the banners and the bodies (on the next turn
// of the event loop, so a body is never deleted under its own slot). UI thread only.
class ShiftDialog : public QDialog {
    Q_OBJECT
    // The amount the keyboard types on (the view's float, movement or counted cash), as the
    // scanner service saves and puts it back around a burst: a scanned code never becomes cash.
    Q_PROPERTY(QVariant typedEntry READ typedEntry WRITE setTypedEntry)

public:
    ShiftDialog(int initialTab, bool startOfDay, QWidget* parent = nullptr);
    ~ShiftDialog() override;

    int initialTab() const { return _initialTab; }
    bool startOfDay() const { return _startOfDay; }
    // "switch_user" when the operator asked to change, else empty.
    QString resultText() const { return _result; }

    // Opens the dialog window-modal over `context`'s window without waiting; `onClosed` gets
    // its result when it ends. It deletes itself when closed.
    static ShiftDialog* openFor(QWidget* context, int initialTab, bool startOfDay,
                                std::function<void(const QString&)> onClosed = {});

    // --- the frame's rules ---
    static QList<ShiftTabKind> computeVisibleTabs(const AuthProvider* auth, bool blindCloseEnabled);
    static int resolveInitialIndex(const QList<ShiftTabKind>& visible, int initialTab);
    static QString tabLabel(ShiftTabKind kind);
    static QString tabIconName(ShiftTabKind kind);

    // --- what the bodies share ---
    ShiftDialogState& state() { return _state; }
    ShiftProvider* shifts() const { return _shifts; }
    SettingsProvider* settings() const { return _settings; }
    AuthProvider* auth() const { return _auth; }
    PosDatabase* database() const { return _database; }
    CartCashier* cart() const;
    ShiftReportDocuments& documents() const { return *_documents; }

    QString currencySymbol() const;
    QString money(double amount) const;
    QString maskedAmount() const;
    bool blindCloseEnabled() const;
    bool hasPermission(const char* key) const;
    // Amounts of the summary and the cash-drop banner may be shown.
    bool figuresVisible() const;
    QList<ShiftTabKind> visibleTabs() const { return _visibleTabs; }
    std::optional<ShiftTabKind> currentTab() const;
    void showTab(ShiftTabKind kind);
    // The tab bar, when more than one tab is visible.
    ShiftTabBar* tabBar() const { return _tabBar; }
    // A redraw of every body (after a key, a tap or a button).
    void refreshBodies();
    // A rebuild on the next turn of the event loop; several requests make one.
    void requestRebuild();

    // The enriched shift report: the shift report map with the delivery drivers' cash, read on
    // one of the database's readers in one read transaction. Any thread; an error of the shift
    // report is returned in the result, one of the drivers' query gives an empty driver list.
    static ShiftReportRead readEnrichedShiftReport(PosDatabase* database, const Shift& shift);
    static QList<QVariantMap> readShiftDeliveryDriverSummary(SqliteConnection& handle, const Shift& shift);
    // Reads the enriched report on a worker thread, the progress bar showing meanwhile; `done`
    // runs on the UI thread when it ends, unless the dialog has gone.
    void loadEnrichedShiftReport(const Shift& shift, std::function<void(const ShiftReportRead&)> done);
    // Loads in the background, then stores the report in the state and redraws, and gives it to
    // `done` (an empty map when the load failed; the previous report then stays).
    void refreshDetailedReport(const Shift& shift, std::function<void(const QVariantMap&)> done = {});
    // Reads running in the background for this dialog.
    int pendingReads() const { return _pendingReads; }
    // The workers of those reads, shared by every cash session dialog (kept apart from the
    // shared pool, which painting uses too).
    static QThreadPool& readWorkers();

    // Short notices over the dialog (or, once it has gone, over the window under it).
    enum class Notice { success, warning, error };
    void showNotice(const QString& text, Notice kind);
    static void showNoticeOver(QWidget* window, const QString& text, Notice kind, int milliseconds = 4000);

    // The steps the bodies start.
    void openShiftFromView();
    void handleCloseShift(double countedCash);
    void showReconcilePendingShiftDialog(const Shift& pending);
    void showHistoricalShiftsModal();
    void showXReportPreview(const Shift& shift, const QVariantMap& report);
    // Opens the Z report dialog over `window` without waiting.
    static QDialog* showZReportClosureDialog(QWidget* window, const Shift& shift, const QVariantMap& report,
                                             bool isHistorical);
    // Sends Z report bytes; a failure is kept in the print queue (job "zreport") and `done`
    // gets the notice to show (the printer's error, and whether the job was queued), or none on
    // success. `done` is called whatever has gone meanwhile: it guards what it touches.
    static void printZReportAndQueue(const QByteArray& bytes, const Shift& shift,
                                     std::function<void(const std::optional<QString>&)> done);
    static QString printErrorText(const QString& error, bool queued);

    // The history of the state (50 newest shifts of this station), loaded in the background
    // once, and again only when it was reset or the open shift changed since; none while that
    // load runs. The bodies redraw when it ends.
    std::optional<QList<Shift>> historyShifts();
    void resetHistory();

    // Closes with no result, except the start-of-day prompt while no shift is open and a Z close
    // in progress.
    void reject() override;

signals:
    // Emitted at the end of each rebuild (tests wait for it).
    void rebuilt();

protected:
    void setResultText(const QString& result) { _result = result; }
    void keyPressEvent(QKeyEvent* event) override;
    QVariant typedEntry() const;
    void setTypedEntry(const QVariant& entry);
    // The amount the keyboard types on in the view shown, and its "replace on the first key"
    // flag when it has one; none on a view without an amount.
    std::pair<QString*, bool*> _typedTarget();
    void showEvent(QShowEvent* event) override;

private:
    void _rebuild();
    void _rebuildHeader(const std::optional<Shift>& shift);
    void _rebuildBanners(const std::optional<Shift>& shift);
    QWidget* _buildBody(ShiftTabKind kind);
    void _onFirstFrame();
    void _switchUser();
    void _fitToWindow();
    void _closeAfterControl(double countedCash);
    void _printAndFinishClose(const Shift& closed, const QVariantMap& report);
    void _abandonClose();
    void _finishClose(const Shift& closed, const QVariantMap& report, const std::optional<QString>& printError);
    // Counts a background read in or out, and shows the progress bar while any runs.
    void _readStarted(const QFuture<void>& future);
    void _readEnded();
    bool _confirmPreClose(int parkedCount, qint64 openTablesCount, double openTablesTotal);

    int _initialTab = 0;
    bool _startOfDay = false;
    QString _result;
    ShiftDialogState _state;

    QPointer<RootHolders> _holders;
    QPointer<ShiftProvider> _shifts;
    QPointer<SettingsProvider> _settings;
    QPointer<AuthProvider> _auth;
    PosDatabase* _database = nullptr;
    std::unique_ptr<ShiftReportDocuments> _documents;

    QList<ShiftTabKind> _visibleTabs;
    std::optional<bool> _builtWithShift;
    QList<ShiftTabKind> _builtTabs;
    bool _rebuildQueued = false;
    bool _firstFrameDone = false;

    QLabel* _title = nullptr;
    QLabel* _subtitle = nullptr;
    QPushButton* _historyButton = nullptr;
    QPushButton* _switchUserButton = nullptr;
    QToolButton* _closeButton = nullptr;
    QWidget* _pendingBanner = nullptr;
    QLabel* _pendingText = nullptr;
    QWidget* _cashDropBanner = nullptr;
    QLabel* _cashDropLine2 = nullptr;
    QPushButton* _cashDropButton = nullptr;
    QVBoxLayout* _contentHolder = nullptr;
    QWidget* _content = nullptr;
    ShiftTabBar* _tabBar = nullptr;
    QStackedWidget* _stack = nullptr;
    QList<QWidget*> _bodies;
    QPointer<QWidget> _modalHistory;
    QProgressBar* _readProgress = nullptr;
    int _pendingReads = 0;
    // The reads started, so that the dialog's end waits for those still using the database.
    QList<QFuture<void>> _reads;
};
