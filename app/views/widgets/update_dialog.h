#pragma once

#include <QDialog>

#include "core/services/update_info.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class UpdateService;

// Presents an available update (current and new version, title, changes) and installs it:
// the main button downloads the package, applies it and restarts, with the progress and any
// error shown in place. A mandatory update can only be left by installing it (see _mandatory). The network,
// file and process work belongs to the update service.
class UpdateDialog : public QDialog {
    Q_OBJECT

public:
    UpdateDialog(const UpdateInfo& update, UpdateService& service, QWidget* parent = nullptr);

    // Opens the dialog for the update over `context`'s window and returns when it is closed.
    static void show(QWidget* context, const UpdateInfo& update);
    using QDialog::show;

    bool isInstalling() const { return _installing; }
    double progress() const { return _progress; }
    QString statusText() const { return _status; }
    bool hasError() const { return _error; }

    void _handleUpdateAndRestart();
    void reject() override;

private:
    void refresh();

    UpdateInfo _update;
    UpdateService& _service;
    // A mandatory update is left only by installing it, unless it offers no package this
    // station can install (none for this platform, no digest, a signature that does not
    // verify): every try would fail, and the till would stay locked behind the dialog.
    bool _mandatory = false;
    bool _installing = false;
    double _progress = 0;
    QString _status;
    bool _error = false;

    QToolButton* _close = nullptr;
    QLabel* _statusLabel = nullptr;
    QLabel* _percent = nullptr;
    QProgressBar* _bar = nullptr;
    QLabel* _errorBox = nullptr;
    QPushButton* _later = nullptr;
    QPushButton* _main = nullptr;
};
