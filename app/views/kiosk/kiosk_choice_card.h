#pragma once

#include <QColor>
#include <QWidget>

struct RestaurantVisualIdentity;

// A large tappable choice card of the kiosk: accent colour, icon, title (shown in upper case)
// and a two-line description. The service-mode step and the payment step use it.
class KioskBigChoiceCard : public QWidget {
    Q_OBJECT

public:
    // `iconName`: a material icon name.
    KioskBigChoiceCard(const QColor& accent, const QString& iconName, const QString& title, const QString& subtitle,
                       const RestaurantVisualIdentity& identity, QWidget* parent = nullptr);
    ~KioskBigChoiceCard() override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor _surface;
    QColor _border;
    double _radius = 20;
    bool _light = false;
};
