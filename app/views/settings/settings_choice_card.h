#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QVBoxLayout;

// A selectable card of the settings window: an icon tile (white on the accent when selected),
// a bold title over a muted subtitle, a check mark and an accent border when selected. A tap,
// Space or Enter emits clicked(); the owner decides what is selected.
class SettingsChoiceCard : public QFrame {
    Q_OBJECT

public:
    // An empty `icon` leaves the tile out.
    SettingsChoiceCard(const QString& icon, const QString& title, const QString& subtitle, QWidget* parent);

    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    // Room under the texts (the skin cards' miniature).
    QVBoxLayout* extraArea() const { return _extra; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paint();

    QString _icon;
    bool _selected = false;
    QLabel* _tile = nullptr;
    QLabel* _title = nullptr;
    QLabel* _subtitle = nullptr;
    QLabel* _check = nullptr;
    QVBoxLayout* _extra = nullptr;
};
