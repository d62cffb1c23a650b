#pragma once

#include <functional>
#include <optional>

#include <QStringList>

#include "views/widgets/pos_dialog_shell.h"

class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class PrintQueueService;
class PrintQueueJobModel;

// The failed prints, each with retry, reroute and delete, and a retry of all. Owns no data:
// it shows the service's jobs and rebuilds on every change of the service.
class PrintQueueDialog : public PosDialogShell {
    Q_OBJECT

public:
    // Asks for a reroute target: the job's current target and the offered ones; none when
    // cancelled. The default opens the reroute picker.
    using ReroutePicker = std::function<std::optional<QString>(QWidget* parent, const QString& current, const QStringList& targets)>;

    PrintQueueDialog(PrintQueueService& queue, QWidget* parent = nullptr);

    // Modal; returns when the cashier closes it.
    static void openFor(QWidget* context, PrintQueueService& queue);

    void setReroutePicker(ReroutePicker picker) { _picker = std::move(picker); }

    // The actions of a card (row in queue order) and of the header.
    void retryJob(int row);
    void rerouteJob(int row);
    void discardJob(int row);
    void retryAll();

    QString lastMessage() const { return _lastMessage; }
    bool lastMessageIsError() const { return _lastMessageIsError; }
    bool isRetryingAll() const { return _retryingAll; }
    PrintQueueJobModel* jobModel() const { return _model; }

    void done(int result) override;

protected:
    // On the list: Enter retries the current card, Delete removes it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void showMessage(const QString& text, bool error);
    void setBusy(const QString& id, bool busy);

    PrintQueueService& _queue;
    PrintQueueJobModel* _model = nullptr;
    QStackedWidget* _pages = nullptr;
    QListView* _list = nullptr;
    QPushButton* _retryAllButton = nullptr;
    QLabel* _snack = nullptr;
    QString _lastMessage;
    bool _lastMessageIsError = false;
    bool _retryingAll = false;
    bool _closed = false;
    ReroutePicker _picker;
};

// "Rediriger vers une imprimante": the offered targets, or a typed one.
class PrintQueueReroutePicker : public PosDialogShell {
    Q_OBJECT

public:
    PrintQueueReroutePicker(const QString& current, const QStringList& targets, QWidget* parent = nullptr);

    static std::optional<QString> pick(QWidget* parent, const QString& current, const QStringList& targets);

    // The chosen target once accepted.
    std::optional<QString> choice() const { return _choice; }

private:
    void choose(const QString& target);

    std::optional<QString> _choice;
};
