#pragma once

#include <QList>
#include <QString>

#include "views/widgets/pos_dialog_shell.h"

class QPushButton;
class VisualIdentityStudioState;

// The pictogram picker of one category: the fourteen choices as tiles and "Automatique". A
// choice replaces the draft's glyph map at once and closes.
class StudioCatalogGlyphPicker : public PosDialogShell {
    Q_OBJECT

public:
    struct Choice {
        QString key;
        QString label;
    };
    static const QList<Choice>& choices();

    StudioCatalogGlyphPicker(VisualIdentityStudioState& state, const QString& category, QWidget* parent = nullptr);

    QPushButton* tile(const QString& key) const;
    QPushButton* automaticButton() const { return _automatic; }

    void choose(const QString& key);
    void chooseAutomatic();

private:
    VisualIdentityStudioState& _state;
    QString _category;
    QList<QPushButton*> _tiles;
    QPushButton* _automatic = nullptr;
};
