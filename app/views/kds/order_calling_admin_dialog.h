#pragma once

#include <QDialog>

// The board's administration menu, opened once a supervisor has been authorised.
class OrderCallingAdminDialog : public QDialog {
    Q_OBJECT

public:
    enum Choice { closed = QDialog::Rejected, switchScreen = 10, leaveBoard = 11, studio = 12 };

    // `lanClient`: this station's connection to the master is open.
    explicit OrderCallingAdminDialog(bool lanClient, QWidget* parent = nullptr);
};
