#pragma once

#include <QWidget>

class ButtonProgressRing;
class QLabel;
class QPushButton;
class QuillonSettingsDialog;
class SettingsPortPicker;

// Tab 4 "Afficheur client": the pole display's port, its welcome lines and the article line's
// template. "Tester l'affichage" writes two lines to the display at once with the values shown.
class SettingsDisplayTab : public QWidget {
    Q_OBJECT

public:
    SettingsDisplayTab(QuillonSettingsDialog& dialog, QWidget* parent);
    ~SettingsDisplayTab() override;

    void testDisplay();

public slots:
    // Takes the busy marks and the last result from the working copy again.
    void refresh();

private:
    QuillonSettingsDialog& _dialog;
    SettingsPortPicker* _port = nullptr;
    QPushButton* _test = nullptr;
    ButtonProgressRing* _testRing = nullptr;
    QLabel* _result = nullptr;
};
