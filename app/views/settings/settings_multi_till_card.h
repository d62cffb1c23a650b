#pragma once

#include <QFrame>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QuillonSettingsDialog;

// The general tab's card of a store with several tills: the ticket numbers this station's code
// gives, its role (principal or secondary), its code, the principal's address for a secondary,
// and the three lane switches. Edits the window's working copy only.
class SettingsMultiTillCard : public QFrame {
    Q_OBJECT

public:
    SettingsMultiTillCard(QuillonSettingsDialog& dialog, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void chooseRole(bool secondary);
    void refresh();

    QuillonSettingsDialog& _dialog;
    QLabel* _badge = nullptr;
    QPushButton* _master = nullptr;
    QPushButton* _secondary = nullptr;
    QBoxLayout* _chips = nullptr;
    QLineEdit* _code = nullptr;
    QWidget* _masterIpRow = nullptr;
};
