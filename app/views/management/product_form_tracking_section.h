#pragma once

#include <array>

#include <QColor>
#include <QString>
#include <QWidget>

class ToggleSwitch;
class QLabel;

// The tracking switches of the product forms: IMEI numbers, lots with expiry, size x colour
// variants. Each tile flips its flag on a tap anywhere on it; the switch sets it. The form owns
// the flags and sets them back after each change.
class ProductFormTrackingSection : public QWidget {
    Q_OBJECT

public:
    enum Flag { imei = 0, lots = 1, variants = 2 };

    // `keys` name the three switches (the form's own keys); `lotColour` is the lot tile's accent.
    ProductFormTrackingSection(const std::array<QString, 3>& keys, const QColor& lotColour, QWidget* parent = nullptr);

    void setFlags(bool trackImei, bool trackLots, bool hasVariants);
    bool flag(Flag which) const;
    ToggleSwitch* toggle(Flag which) const { return _switches.at(which); }
    // A widget under the tile of `which`, shown while its flag is on; the section takes it.
    void setExtra(Flag which, QWidget* extra);

signals:
    void flagChanged(ProductFormTrackingSection::Flag which, bool value);

private:
    void paint(Flag which);

    std::array<ToggleSwitch*, 3> _switches{};
    std::array<QLabel*, 3> _icons{};
    std::array<QLabel*, 3> _titles{};
    std::array<QColor, 3> _accents{};
    std::array<QWidget*, 3> _extraHolders{};
};
