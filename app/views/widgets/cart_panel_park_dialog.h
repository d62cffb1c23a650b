#pragma once

#include <QDialog>

class QLineEdit;

// Names a ticket (and an optional short note) before it is parked. Accepted means confirmed;
// the two texts are then trimmed.
class CartPanelParkDialog : public QDialog {
    Q_OBJECT

public:
    explicit CartPanelParkDialog(const QString& initialName, QWidget* parent = nullptr);

    QString name() const;
    QString note() const;

private:
    void confirm();

    QLineEdit* _nameField = nullptr;
    QLineEdit* _noteField = nullptr;
};
