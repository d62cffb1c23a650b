#pragma once

#include <QFrame>
#include <QList>

#include "models/restaurant/modifier_group.h"
#include "views/kiosk/kiosk_palette.h"

class KioskCustomizerOptionChip;
class QLabel;

// One modifier group of the customiser: its number (a check mark once satisfied), its name,
// its status chip, the red line while it is short and validation is shown, and its options.
class KioskCustomizerGroupCard : public QFrame {
    Q_OBJECT

public:
    KioskCustomizerGroupCard(const ModifierGroup& group, int number, const KioskPalette& palette, double radius,
                             QWidget* parent = nullptr);

    const ModifierGroup& group() const { return _group; }
    void refresh(const QList<ProductModifier>& selected, bool showValidation);
    QList<KioskCustomizerOptionChip*> chips() const { return _chips; }

signals:
    void optionTapped(const ProductModifier& option, const ModifierGroup& group);

private:
    ModifierGroup _group;
    int _number;
    KioskPalette _palette;
    double _radius;
    QLabel* _marker = nullptr;
    QLabel* _name = nullptr;
    QLabel* _status = nullptr;
    QLabel* _error = nullptr;
    QList<KioskCustomizerOptionChip*> _chips;
};
