#pragma once

#include <QWidget>

class LanMeshService;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

// The master's pairing card of the connected-screens hub: the pairing code that a secondary
// till or a satellite types, a copy and a renew button, and the switch that lets satellites of
// this network join without the code. It holds nothing of its own: it reads the store network
// at every change the service announces and calls it for each action.
class MeshPairingCard : public QWidget {
    Q_OBJECT

public:
    explicit MeshPairingCard(LanMeshService& mesh, QWidget* parent = nullptr);

    // "123 456" for six characters, the code unchanged otherwise, "------" when empty.
    static QString shownCode(const QString& code);

private:
    void refresh();

    LanMeshService& _mesh;
    QLabel* _code = nullptr;
    QLabel* _subtitle = nullptr;
    QLabel* _notice = nullptr;
    QCheckBox* _autoApprove = nullptr;
    QTimer* _noticeTimer = nullptr;
};
