#pragma once

#include <QWidget>

#include "views/settings/settings_rows.h"

class ButtonProgressRing;
class QLabel;
class QLineEdit;
class QPushButton;
class QuillonSettingsDialog;

// Tab 5 "Messagerie (E-mail)": the SMTP account the station sends through, e-mailed receipts,
// and a real send test with the values shown, saved or not.
class SettingsEmailTab : public QWidget {
    Q_OBJECT

public:
    SettingsEmailTab(QuillonSettingsDialog& dialog, QWidget* parent);
    ~SettingsEmailTab() override;

    // "Tester l'envoi SMTP".
    void sendTest();

public slots:
    // Takes the test's state from the working copy again.
    void refresh();

private:
    QLineEdit* addText(QWidget* into, const QString& label, const QString& key, QString* value, SettingsRows::Entry entry = SettingsRows::Entry::text);
    QWidget* buildTestBlock();

    QuillonSettingsDialog& _dialog;
    QLineEdit* _port = nullptr;
    QLineEdit* _recipient = nullptr;
    QPushButton* _test = nullptr;
    ButtonProgressRing* _testRing = nullptr;
    QLabel* _result = nullptr;
};
