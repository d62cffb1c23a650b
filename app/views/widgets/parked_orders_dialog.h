#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QVariantMap>

#include "views/widgets/pos_dialog_shell.h"

class ParkedOrdersListModel;
class ParkedOrdersCardDelegate;
class QListView;
class QStackedWidget;

// The list of parked tickets of this station (and of the master's shared ones).
class ParkedOrdersDialog : public PosDialogShell {
    Q_OBJECT

public:
    // The master's shared list, on a secondary till. Both calls may wait on the network; each
    // answers plainly (an empty list, none) when the master cannot be reached.
    struct SharedTickets {
        std::function<QList<QVariantMap>()> fetch;
        // The ticket taken off the master for this till, or none when another till has it.
        std::function<std::optional<QVariantMap>(const QString& id)> claim;
        // Whether the master still held the ticket and deleted it; none when it cannot be asked.
        std::function<std::optional<bool>(const QString& id)> remove;
    };

    struct Summary {
        int lineCount = 0;
        double totalQty = 0;
        double totalTtc = 0;
    };

    explicit ParkedOrdersDialog(QWidget* parent = nullptr);

    // Opens the list over `context`'s window without waiting; it deletes itself when closed.
    static ParkedOrdersDialog* openFor(QWidget* context);

    void setSharedTickets(SharedTickets shared) { _shared = std::move(shared); }

    void reload();
    void resume(int row);
    void confirmDelete(int row);
    bool isLoading() const { return _loading; }
    QList<QVariantMap> rows() const;
    QListView* list() const { return _list; }
    ParkedOrdersCardDelegate* cardDelegate() const { return _delegate; }

    static Summary summarizeItems(const QString& itemsJson);
    static QString formatQtyLabel(int count, double totalQty);
    static QString formatTimestamp(const QString& createdAt, const QDateTime& now = QDateTime::currentDateTime());
    // Whole minutes since the ticket was parked; none when the time cannot be read.
    static std::optional<qint64> ageMinutes(const QString& createdAt, const QDateTime& now = QDateTime::currentDateTime());

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool sharesWithMaster() const;
    void showRows(const QList<QVariantMap>& rows);
    // Acts on the ticket of `row` from the event loop, found again by its id.
    void actLater(void (ParkedOrdersDialog::*act)(int), int row);

    SharedTickets _shared;
    bool _loading = true;
    bool _loadStarted = false;
    QStackedWidget* _pages = nullptr;
    QWidget* _loadingView = nullptr;
    QWidget* _emptyView = nullptr;
    QListView* _list = nullptr;
    ParkedOrdersListModel* _model = nullptr;
    ParkedOrdersCardDelegate* _delegate = nullptr;
};
