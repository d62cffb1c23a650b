#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include "models/brand_theme_preset.h"

class QGridLayout;
class VisualIdentityStudioState;

// One theme preset as a card: its culinary icon on a tile of its primary colour, its title,
// the selection circle and the dots of its colours with the name of its surface style.
class StudioPresetCard : public QAbstractButton {
    Q_OBJECT

public:
    StudioPresetCard(const BrandThemePreset& preset, QWidget* parent = nullptr);

    const BrandThemePreset& preset() const { return _preset; }
    bool isSelected() const { return _selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override { return QSize(200, 108); }

    // The surface colour and the name shown for a background style.
    static QColor surfaceOfStyle(const QString& style);
    static QString styleName(const QString& style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BrandThemePreset _preset;
    bool _selected = false;
};

// The six presets in list order, three per row from 660 wide, two below; a tap applies one.
class StudioPresetGrid : public QWidget {
    Q_OBJECT

public:
    explicit StudioPresetGrid(VisualIdentityStudioState& state, QWidget* parent = nullptr);

    const QList<StudioPresetCard*>& cards() const { return _cards; }
    int columns() const { return _columns; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(int columns);
    void refresh();

    VisualIdentityStudioState& _state;
    QGridLayout* _grid = nullptr;
    QList<StudioPresetCard*> _cards;
    int _columns = 0;
};
