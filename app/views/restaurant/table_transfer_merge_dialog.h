#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>

#include "models/restaurant_table.h"
#include "views/restaurant/table_transfer_merge_list.h"
#include "views/widgets/deferred_redraw.h"
#include "views/widgets/pos_dialog_shell.h"

class CartProvider;
class QLabel;
class QListView;
class QPushButton;
class QScrollArea;
class QHBoxLayout;
class QStackedWidget;
class RestaurantProvider;

// Moves the check of one table (the source) to another table: in transfer mode to a free
// table, the party moving; in merge mode into a table in service, two parties joined. The
// source becomes free either way. The dialog lists the candidates of the mode, filters them by
// room, asks one confirmation, then moves the tables through the restaurant state (which writes
// the database) and the check through the cart of the surrounding screen (when there is one),
// selects the target and says the outcome in a floating notice on the window.
//
// It keeps only the mode, the room filter and the target; the tables are read again from the
// holders on every redraw (the cart's and the restaurant state's changes redraw it). UI thread
// only.
class TableTransferMergeDialog : public PosDialogShell {
    Q_OBJECT

public:
    TableTransferMergeDialog(const RestaurantTable& sourceTable, RestaurantProvider& restaurant, QWidget* parent = nullptr);
    ~TableTransferMergeDialog() override;

    // true after a successful move, false after a failed one, none when closed without one.
    std::optional<bool> outcome() const { return _outcome; }

    bool isMergeMode() const { return _isMergeMode; }
    std::optional<QString> floorFilterId() const { return _floorFilterId; }
    bool isProcessing() const { return _isProcessing; }
    // The chosen target, when the current mode and filter still offer it.
    std::optional<RestaurantTable> target() const;
    QList<TransferCandidate> candidates() const { return _candidates; }
    QListView* candidateList() const { return _list; }
    TableTransferCandidateModel* candidateModel() const { return _model; }

    // Actions of the controls, reached by tests as by the taps.
    void setMergeMode(bool merge);
    void setFloorFilter(const std::optional<QString>& floorId);
    void tapCandidate(int row);
    // Runs the move onto `target` with `cart` (none: the open checks in memory stay as they
    // are); returns when it is over. A second call while one runs, or after one ended the
    // dialog, does nothing.
    void _executeAction(CartProvider* cart, const RestaurantTable& target);

    // The room filter's chip: a tap plays the click sound and runs `onTap`.
    QPushButton* _buildFloorFilterChip(const QString& label, std::function<void()> onTap, bool selected);

    // The content's width and height cap over a window of `window`: its size less 32 on each
    // axis (the on-screen keyboard too, for the height), held within 260..580 and 260..660.
    static QSize contentSizeFor(QSize window, int keyboardInset);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBody();
    void buildFooter();
    void refresh();
    void refreshHeader();
    void refreshModeSwitch();
    void refreshChips();
    void refreshFooter();
    bool isInService(const RestaurantTable& table, const CartProvider* cart) const;
    QList<RestaurantTable> sourceList() const;
    void confirm();

    RestaurantTable _source;
    RestaurantProvider& _restaurant;
    QPointer<CartProvider> _cart;

    bool _isMergeMode = false;
    std::optional<QString> _floorFilterId;
    std::optional<RestaurantTable> _selectedTargetTable;
    bool _isProcessing = false;
    std::optional<bool> _outcome;
    QList<TransferCandidate> _candidates;
    QString _chipsKey;
    bool _started = false;
    DeferredRedraw _redraw{this, [this] { refresh(); }};

    QLabel* _headerIcon = nullptr;
    QLabel* _subtitle = nullptr;
    QPushButton* _transferSegment = nullptr;
    QPushButton* _mergeSegment = nullptr;
    QScrollArea* _chipsScroll = nullptr;
    QWidget* _chipsHost = nullptr;
    QHBoxLayout* _chipsRow = nullptr;
    QList<QPushButton*> _chips;
    QStackedWidget* _pages = nullptr;
    QListView* _list = nullptr;
    TableTransferCandidateModel* _model = nullptr;
    QLabel* _emptyIcon = nullptr;
    QLabel* _emptyText = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _confirm = nullptr;
};
