#pragma once

#include <QWidget>

class QFrame;

class QLabel;
class QPushButton;
class QWidget;
class VisualIdentityStudioState;

// The pictogram card of the catalogue tab: one tile per category with its current glyph; a
// tile opens the picker for its category.
class StudioCatalogGlyphCard : public QWidget {
    Q_OBJECT

public:
    StudioCatalogGlyphCard(VisualIdentityStudioState& state, QWidget* parent = nullptr);

    QPushButton* tile(const QString& category) const;
    // The glyph a tile shows, as text of the icon font.
    QString tileGlyph(const QString& category) const;
    void openPicker(const QString& category);

private:
    void redraw();

    VisualIdentityStudioState& _state;
    QFrame* _card = nullptr;
    QWidget* _header = nullptr;
    QWidget* _tiles = nullptr;
};
