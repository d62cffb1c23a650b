#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;
class ToggleSwitch;
class UpdateService;

// Tab 10 "À propos": the product, the running version, a short technical sheet and the update
// service's controls (automatic check, manual check, the update dialog when one is available).
// It edits nothing of the working copy: its switch and its check act on the update service at
// once. It shows the service's state again after each of its own actions.
class SettingsAboutTab : public QWidget {
    Q_OBJECT

public:
    SettingsAboutTab(UpdateService& updates, QWidget* parent);

    // "Rechercher".
    void checkNow();

private:
    void refresh();
    QWidget* infoRow(const QString& label, const QString& value, QWidget* parent);

    QPointer<UpdateService> _updates;
    ToggleSwitch* _autoCheck = nullptr;
    QLabel* _status = nullptr;
    QLabel* _message = nullptr;
    QPushButton* _check = nullptr;
    QPushButton* _restart = nullptr;
};
