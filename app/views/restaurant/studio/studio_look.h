#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QFrame;
class QLineEdit;
class QWidget;
class VisualIdentityStudioState;
enum class StudioText;

// The studio's shared look: its accent, its swatches, its section cards and headers and its
// neutral text fields, used by every tab and sub-dialog so they read as one window.
namespace StudioLook {

// The accent of the save button and of selected choices.
QColor accent(const QWidget* context);
// The fourteen colour texts ("#RRGGBB") offered for the brand colours and the banner gradients.
const QStringList& swatchHexes();

// A section card of a tab.
QFrame* sectionCard(QWidget* parent);
// An icon, a title and a subtitle under it.
QWidget* sectionHeader(const QString& icon, const QString& title, const QString& subtitle, QWidget* parent);

struct TextField {
    QWidget* row = nullptr; // the label above the field
    QLineEdit* edit = nullptr;
};
// The style sheet of the studio's neutral fields: recessed fill, border, blue focus ring.
QString neutralFieldStyle(const QWidget* context);
// A single-line field in the studio's neutral style, with a label, a hint and a leading icon.
TextField textField(const QString& label, const QString& hint, const QString& icon, QWidget* parent);
// The same, bound to one of the identity texts of `state` both ways.
TextField identityField(VisualIdentityStudioState& state, StudioText field, const QString& label, const QString& hint,
                        const QString& icon, QWidget* parent);

// After the closing tap is over, takes the on-screen keyboard of `dialog`'s window off whichever
// of `dialog`'s text fields holds it and hides it: it must not stay up over, nor type into, a
// closed dialog. Nothing happens without an on-screen keyboard.
void releaseKeyboardLater(QWidget* dialog);

} // namespace StudioLook
