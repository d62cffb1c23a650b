#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QSlider;
class QVBoxLayout;
class QuillonSettingsDialog;

// The store security sub-tab: which cashier actions need a manager's PIN, the discount
// threshold, the station locks and the emergency supervisor PIN. Everything edits the
// window's working copy; "Enregistrer" stores it.
class SettingsSecurityTab : public QWidget {
    Q_OBJECT

public:
    SettingsSecurityTab(QuillonSettingsDialog& dialog, QWidget* parent);

private:
    void addRule(QVBoxLayout* column, const QString& label, bool* value, const QString& key, bool redraw = false);
    QWidget* buildThreshold();
    QWidget* buildSupervisorPin();
    void refreshThresholdLabel();

    QuillonSettingsDialog& _dialog;
    QWidget* _threshold = nullptr;
    QLineEdit* _thresholdField = nullptr;
    QSlider* _thresholdSlider = nullptr;
    QLabel* _thresholdValue = nullptr;
};
