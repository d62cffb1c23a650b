#pragma once

#include <QWidget>

#include "views/kiosk/kiosk_screen_state.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

// The kiosk's top bar on every step but the welcome screen: back, the venue's logo (the staff
// door), its name, the service mode and tent chips, and "Abandonner".
class KioskHeader : public QWidget {
    Q_OBJECT

public:
    KioskHeader(const KioskScreenContext& context, QWidget* parent = nullptr);
    ~KioskHeader() override;

    bool isCompact() const { return width() < 760; }

signals:
    void backRequested();
    void abandonRequested();
    void logoTapped();
    void logoLongPressed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void refresh();

    KioskScreenContext _context;
    QHBoxLayout* _row = nullptr;
    QPushButton* _back = nullptr;
    QWidget* _logo = nullptr;
    QLabel* _brand = nullptr;
    QLabel* _slogan = nullptr;
    QLabel* _mode = nullptr;
    QLabel* _tent = nullptr;
    QPushButton* _abandon = nullptr;
    bool _builtCompact = false;
    QString _builtIdentity;
};
