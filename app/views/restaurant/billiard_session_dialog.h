#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QString>

#include "models/billiard_session.h"
#include "models/restaurant_table.h"
#include "views/widgets/deferred_redraw.h"
#include "views/widgets/pos_dialog_shell.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class RootHolders;
class StationSettings;

// What the dialog's start form, live view and questions draw alike.
namespace BilliardLook {
constexpr QRgb kGreen = 0xFF15803D;  // a game running, the start and the payment
constexpr QRgb kOrange = 0xFFEA580C; // pause
// "+12,50 DH", "-5,00 DH".
QString signedAmount(double value);
QLabel* boldLabel(const QString& text, int pixelSize, const QColor& colour, QWidget* parent, const char* name);
} // namespace BilliardLook

// The session dialog of a leisure table (billiard, snooker, console room): with no game open on
// the table it offers the three ways of billing and starts one; with a game open (active or
// paused) it shows it live and takes every action on it (games, prepaid time, pause, adjustment,
// cancellation, transfer, drinks, stop and pay). It owns no session: it asks the billiard state
// and reads it again on each of its changes (its ticker redraws it every second), so it follows
// sessions started, billed or cancelled elsewhere. It keeps only the choices of the start form
// while open. UI thread only.
class BilliardSessionDialog : public PosDialogShell {
    Q_OBJECT

public:
    using TableAction = std::function<void(const RestaurantTable&)>;

    // onCheckout: called once the session's line is on the table's check (the payment follows);
    // onOpenTab: opens the table's order, without a session or for drinks.
    BilliardSessionDialog(RootHolders& holders, const RestaurantTable& table, const std::optional<QString>& floorName, TableAction onCheckout,
                          TableAction onOpenTab, QWidget* parent = nullptr);
    ~BilliardSessionDialog() override;

    // Opens the dialog over `context`'s window without waiting; it deletes itself when closed.
    // Null when `context` is not below the root's holders.
    static BilliardSessionDialog* show(QWidget* context, const std::optional<QString>& floorName, TableAction onCheckout, TableAction onOpenTab,
                                       const RestaurantTable& table);

    // Presentation of a table kind: header label, icon and the dialog's accent colour.
    static QString kindLabel(TableKind kind);
    static QString kindIcon(TableKind kind);
    static QColor kindAccent(TableKind kind);
    // The accent as text or an outline on this theme's cards: the deep accents are lightened on a
    // dark theme to stay readable.
    static QColor readableAccent(const QColor& accent);

    // The rates shown and previewed: the table's own when above 0, else the settings' default.
    static double resolvedHourlyRate(const RestaurantTable& table, const StationSettings& settings);
    static double resolvedNightRate(const RestaurantTable& table, const StationSettings& settings);
    static double resolvedPerGameRate(const RestaurantTable& table, const StationSettings& settings);
    // What a prepaid session of `minutes` started at `now` would cost.
    static double previewPrepaidPrice(const RestaurantTable& table, const StationSettings& settings, qint64 minutes, const QDateTime& now);
    // The status badge: text and colour.
    struct Pill {
        QString text;
        QColor colour;
    };
    static Pill statusPill(const BilliardSession& session, const QDateTime& now, qint64 warningMinutes);
    // The text of the start button for the chosen mode.
    static QString startLabel(BilliardBillingMode mode, qint64 games, qint64 prepaidMinutes, double hourlyRate, double perGameRate);
    // The prepaid durations offered, in minutes.
    static const QList<qint64>& prepaidChoices();
    // The cancellation reasons offered, the first chosen at first.
    static const QStringList& cancelReasons();

    // The table as the restaurant state holds it, else the copy given; its open session.
    RestaurantTable table() const;
    std::optional<BilliardSession> session() const;
    BilliardBillingMode selectedMode() const { return _selectedMode; }
    qint64 selectedPrepaidMinutes() const { return _prepaidMinutes; }
    qint64 selectedGames() const { return _initialGames; }
    bool isBusy() const { return _busy; }

    // Choices and actions of the controls, reached by tests as by the taps.
    void selectMode(BilliardBillingMode mode);
    void selectPrepaidMinutes(qint64 minutes);
    void selectGames(qint64 games);
    void _handleStart();
    void _handleOpenTabOnly();
    void _handleStopAndCheckout();
    void _handleCancelSession();
    void _handleAdjustAmount();
    void _handlePauseOrResume();
    void _handleAddGame(qint64 delta);
    void _handleExtendPrepaid(qint64 minutes);
    void _handleTransfer();

    // The operator recorded on a session: the one logged in, else the cart's cashier, else
    // "Caissier".
    QString _resolveOperatorName() const;

private:
    void refresh();
    void refreshHeader(const RestaurantTable& table, const std::optional<BilliardSession>& session, const QDateTime& now);
    // The body's shape: a new one is built only when it changes, so that the ticker's redraws
    // never replace a control the operator is pressing.
    QString shapeOf(const RestaurantTable& table, const std::optional<BilliardSession>& session) const;
    QWidget* _buildStartBody(const RestaurantTable& table);
    void refreshStartBody(const RestaurantTable& table, const QDateTime& now);
    QWidget* _buildActiveBody(const RestaurantTable& table, const BilliardSession& session);
    void refreshActiveBody(const RestaurantTable& table, const BilliardSession& session, const QDateTime& now);
    QWidget* _buildAmountRow(const QString& name, QLabel** label, QLabel** amount, QLabel** subtitle);
    QPushButton* button(const QString& text, const QString& icon, const QColor& ground, const QColor& ink, const char* name, int height = 48);
    // Whether the dialog is still open after a question or a gate.
    bool stillOpen() const { return isVisible(); }
    // Whether the game asked about is still the table's open one: after a question, a tablet may
    // have paid the table and started the next party's game, which the answer is not for.
    bool sameGame(const QString& sessionId) const;
    std::optional<QString> loggedInUserName() const;

    RootHolders& _holders;
    RestaurantTable _table;
    std::optional<QString> _floorName;
    TableAction _onCheckout;
    TableAction _onOpenTab;
    QColor _accent;

    BilliardBillingMode _selectedMode = BilliardBillingMode::hourly;
    qint64 _prepaidMinutes = 60;
    qint64 _initialGames = 1;
    bool _busy = false;

    QString _shape;
    QLabel* _pill = nullptr;
    QScrollArea* _scroll = nullptr;
    // Controls updated in place between rebuilds (null when the body shown has none).
    QList<QPair<qint64, QLabel*>> _prepaidPrices;
    QPushButton* _startButton = nullptr;
    QWidget* _liveCard = nullptr;
    QLabel* _liveCaption = nullptr;
    QLabel* _liveFigure = nullptr;
    QLabel* _liveLine = nullptr;
    QPushButton* _removeGame = nullptr;
    QPushButton* _addGame = nullptr;
    QLabel* _sessionLabel = nullptr;
    QLabel* _sessionAmount = nullptr;
    QLabel* _sessionSubtitle = nullptr;
    QLabel* _drinksLabel = nullptr;
    QLabel* _drinksAmount = nullptr;
    QLabel* _totalAmount = nullptr;
    QPushButton* _stopButton = nullptr;
    DeferredRedraw _redraw{this, [this] { refresh(); }};
};
