#pragma once

#include <QWidget>

class QPushButton;
class QVBoxLayout;
class QuillonSettingsDialog;
class SettingsLiveBlock;
struct SettingsSalesDraft;

// The card-terminal block of "Ventes & Paiements": the link mode and the fields of that mode,
// the serial port detection and "Tester la communication TPE". The test and the detection run
// off the interface thread with the unsaved values and store nothing; their answers go to the
// window's working copy, so they survive a tab switch, and are dropped once the window is closed.
class SettingsSalesTerminalCard : public QWidget {
    Q_OBJECT

public:
    SettingsSalesTerminalCard(QuillonSettingsDialog& dialog, QWidget* parent);

    // Draws the mode's fields, the detected ports and the last result again.
    void refresh();

private:
    SettingsSalesDraft& draft() const;
    void buildMode(QVBoxLayout* column, QWidget* into);
    void buildNetwork(QVBoxLayout* column, QWidget* into);
    void buildSerial(QVBoxLayout* column, QWidget* into);
    void buildResult(QVBoxLayout* column, QWidget* into);
    void refreshTestButton();
    void startTest();
    void detectPorts();

    QuillonSettingsDialog& _dialog;
    SettingsLiveBlock* _modeBlock = nullptr;
    SettingsLiveBlock* _resultBlock = nullptr;
    QPushButton* _test = nullptr;
};
