#pragma once

#include <QDialog>

// The list of parked tickets of this station (and of the master's shared ones).
class ParkedOrdersDialog : public QDialog {
    Q_OBJECT

public:
    explicit ParkedOrdersDialog(QWidget* parent = nullptr);

    // Opens the list over `context`'s window without waiting; it deletes itself when closed.
    static ParkedOrdersDialog* openFor(QWidget* context);
};
