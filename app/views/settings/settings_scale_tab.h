#pragma once

#include <QWidget>

class ButtonProgressRing;
class QLabel;
class QPushButton;
class QuillonSettingsDialog;
class SettingsPortPicker;

// Tab 3 "Balance électronique": the counter scale's link and the prefixes of scale labels.
// "Tester la pesée" and "Tarer la balance" talk to the scale at once with the values shown,
// saved or not.
class SettingsScaleTab : public QWidget {
    Q_OBJECT

public:
    SettingsScaleTab(QuillonSettingsDialog& dialog, QWidget* parent);
    ~SettingsScaleTab() override;

    void testReading();
    void sendTare();

public slots:
    // Takes the busy marks and the last result from the working copy again.
    void refresh();

private:
    void buildPrefixes(class QVBoxLayout* column);

    QuillonSettingsDialog& _dialog;
    SettingsPortPicker* _port = nullptr;
    QPushButton* _test = nullptr;
    QPushButton* _tare = nullptr;
    ButtonProgressRing* _testRing = nullptr;
    ButtonProgressRing* _tareRing = nullptr;
    QLabel* _result = nullptr;
};
