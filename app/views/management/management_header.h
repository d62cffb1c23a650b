#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class SettingsProvider;

// The management window's header: its title, the active warehouse (a chip after the title, or
// small type under it on a narrow window), the "Sync ERP..." pill while the ERP is pulled, and
// the refresh and close buttons. It only shows and reports taps; the window acts on them.
class ManagementHeader : public QWidget {
    Q_OBJECT

public:
    explicit ManagementHeader(QWidget* parent = nullptr);

    // The label of the active warehouse as the settings name it now.
    static QString warehouseLabel(const SettingsProvider& settings);

    // Narrow: the label under the title and 44 x 44 buttons; low: a lower minimum height.
    void setForm(bool narrow, bool low);
    void setWarehouseLabel(const QString& label);
    void setSyncing(bool syncing);

    bool isNarrow() const { return _narrow; }
    bool isLow() const { return _low; }
    QString warehouseText() const { return _warehouse; }
    QPushButton* refreshButton() const { return _refresh; }
    QPushButton* closeButton() const { return _close; }
    QPushButton* warehouseChip() const { return _chip; }
    QPushButton* warehouseUnderTitle() const { return _under; }
    QLabel* syncPill() const { return _pill; }

signals:
    void refreshRequested();
    void closeRequested();
    void warehouseRequested();

private:
    void paint();

    bool _narrow = false;
    bool _low = false;
    bool _syncing = false;
    QString _warehouse;
    QLabel* _icon = nullptr;
    QLabel* _title = nullptr;
    QPushButton* _under = nullptr;
    QLabel* _pill = nullptr;
    QPushButton* _chip = nullptr;
    QLabel* _chipText = nullptr;
    QPushButton* _refresh = nullptr;
    QPushButton* _close = nullptr;
};
