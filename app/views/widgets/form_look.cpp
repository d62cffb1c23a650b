/*
 * Builds the controls that dialog forms share and fits a form's height to its content and its host
 * window. footer() puts the two buttons in the shell, and attachFieldKeyboard() ties a keyboard to
 * a field and has fitFormHeight() run after each keyboard change. refitForm() is the entry for a
 * change of content: it brings the layouts up to date before the same fit. FormScroll reports its
 * content's full size as its hint, so that a fit working from size hints sees the real height.
 */
#include "views/widgets/form_look.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/pos_dialog_shell.h"
#include "views/widgets/touch_target_floor.h"

using namespace CartViews;

namespace FormLook {

QPushButton* choiceChip(const QString& text, const QColor& accent, QWidget* parent)
{
    auto* chip = new QPushButton(text, parent);
    chip->setCheckable(true);
    // A push button in a dialog is auto-default unless told otherwise, and Enter could then press
    // the chip instead of the form's default button.
    chip->setAutoDefault(false);
    // The 22px radius in the style sheet is half this height, which makes the ends fully round;
    // the two change together.
    chip->setMinimumHeight(44);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 22px; padding: 0 14px; font-weight: 600; }"
                                       "QPushButton:checked { background: %4; color: white; border-color: %4; }"
                                       "QPushButton:focus { border: 2px solid %4; }")
                            .arg(colourText(AppTheme::cardOf(parent)), colourText(AppTheme::textOf(parent)), colourText(AppTheme::borderOf(parent)),
                                 colourText(accent)));
    return chip;
}

// The width is taken once, from the present size hint, so call this after the text, icon and style
// are set, and again if they change. A short text still gets the touch floor's width.
void keepWhole(QAbstractButton* button)
{
    button->setMinimumWidth(std::max(button->sizeHint().width(), TouchTargetFloor::kSide));
}

QWidget* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: 700;").arg(colourText(AppTheme::textOf(parent))));
    return label;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(parent))));
    return label;
}

// The first string is the object name and the second the content; swapped, they would still
// compile.
QLineEdit* textField(const QString& name, const QString& text, int height, QWidget* parent)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setMinimumHeight(height);
    field->setClearButtonEnabled(true);
    return field;
}

// Both button classes are named in the selectors so that one sheet serves either kind. A checked
// tile keeps a pale wash of the accent, at 0.12 opacity, under text and border in the full accent.
void styleTile(QAbstractButton* tile, const QColor& accent)
{
    const QWidget* context = tile;
    tile->setStyleSheet(QStringLiteral("QToolButton, QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 12px; padding: 4px; font-weight: 600; }"
                                       "QToolButton:checked, QPushButton:checked { background: %4; color: %5; border: 2px solid %5; }"
                                       "QToolButton:focus, QPushButton:focus { border: 2px solid %5; }")
                            .arg(colourText(AppTheme::cardOf(context)), colourText(AppTheme::textOf(context)), colourText(AppTheme::borderOf(context)),
                                 colourText(withAlpha(accent, 0.12)), colourText(accent)));
}

// Neither button is connected here: the caller does that with the returned parts. Without
// `spread`, a leading stretch pushes both to the row's end at their own width. With it they share
// the row 2 to 3: 510 px less the 10 px spacing gives 200 for cancel and 300 for the action, if
// their minimum widths allow.
Footer footer(PosDialogShell* form, const FooterLook& look)
{
    Footer parts;
    parts.bar = new QWidget(form);
    auto* row = new QHBoxLayout(parts.bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    if (!look.spread)
        row->addStretch();
    parts.cancel = new QPushButton(QStringLiteral("Annuler"), parts.bar);
    parts.cancel->setObjectName(look.cancelName);
    parts.cancel->setAutoDefault(false);
    styleButton(parts.cancel, AppTheme::cardOf(form), AppTheme::textOf(form), 48, AppTheme::borderStrongOf(form));
    parts.action = new QPushButton(look.actionText, parts.bar);
    parts.action->setObjectName(look.actionName);
    // Enter goes to the action, while cancel gives up its auto-default above so that focus on it
    // doesn't take that role.
    parts.action->setDefault(true);
    parts.action->setIcon(glyphIcon(look.actionIcon, Qt::white, 20));
    parts.action->setIconSize(QSize(20, 20));
    styleButton(parts.action, look.actionColour, Qt::white, 48, std::nullopt, true);
    row->addWidget(parts.cancel, look.spread ? 2 : 0);
    row->addWidget(parts.action, look.spread ? 3 : 0);
    form->setFooter(parts.bar);
    return parts;
}

void fitFormHeight(PosDialogShell* form, bool fill)
{
    // The application's window, as the shell's own fit takes it (not a dialog under the form).
    QWidget* host = form->hostWindow();
    if (host) {
        const PosDialogShell::Options& options = form->options();
        // The maximum is renewed first because the wanted height below is bounded by it. Without a
        // host window the form keeps its present maximum and isn't moved.
        form->setMaximumHeight(PosDialogShell::sizeFor(host->size(), form->keyboardInset(), options.preferredWidth, options.maximumHeight).height());
    }
    // With a hint of 700 and a maximum of 600 the form gets 600; with a hint of 400 it gets 400,
    // or 600 when `fill` is set. The form's minimum height wins over either.
    const int wanted = fill ? form->maximumHeight() : std::min(form->sizeHint().height(), form->maximumHeight());
    if (wanted != form->height())
        form->resize(form->width(), std::max(wanted, form->minimumHeight()));
    if (host) {
        const QRect area = host->geometry();
        // Centred on the host: a window at x = 100, 1000 wide, puts a 600 wide form at x = 300. It
        // comes after the resize, as it uses the new size.
        form->move(area.x() + (area.width() - form->width()) / 2, area.y() + (area.height() - form->height()) / 2);
    }
    // Last, since the new height decides how much of the body can be seen.
    form->keepTypedFieldInSight();
}

void refitForm(PosDialogShell* form)
{
    if (!form->isVisible())
        return;
    // Size hints are renewed from the inside out: the scrolled content, the scroll area, then the
    // form. Fitted before that, the form could take the height of its former content. The scrolled
    // widget is expected to have a layout.
    if (auto* scroll = qobject_cast<QScrollArea*>(form->body()); scroll && scroll->widget()) {
        scroll->widget()->layout()->activate();
        scroll->updateGeometry();
    }
    form->layout()->activate();
    fitFormHeight(form);
}

// The keyboard belongs to the form. `field` is held as a plain pointer by the callbacks, so it
// must live as long as they can run.
DialogKeyboard* attachFieldKeyboard(PosDialogShell* form, QLineEdit* field, const QString& hint, DialogKeyboard::Sizing sizing,
                                    std::function<void()> submit, bool fill)
{
    auto* keyboard = new DialogKeyboard(form, sizing);
    keyboard->onTap(field, [form, keyboard, field, hint, submit] {
        QPointer<PosDialogShell> self(form);
        std::function<void()> onSubmitted;
        if (submit)
            onSubmitted = [self, submit] {
                // A submission may arrive once the form is hidden or destroyed; the guarded
                // pointer is then null or the form not visible, and `submit` isn't called.
                if (self && self->isVisible())
                    submit();
            };
        keyboard->attach(field, hint, false, onSubmitted, true);
    });
    // Once the keyboard has come or gone and the shell has fitted itself again, the form takes
    // back the height it may have.
    QObject::connect(keyboard, &DialogKeyboard::changed, form, [form, fill] {
        // The form is the timer's context, so a destroyed form cancels the call; one merely closed
        // in between is caught by the visibility test.
        QTimer::singleShot(0, form, [form, fill] {
            if (form->isVisible())
                fitFormHeight(form, fill);
        });
    });
    // Closed, the form's keyboard lets go of the field once this frame is over, before it goes.
    QObject::connect(form, &QDialog::finished, keyboard, [keyboard, field] { keyboard->releaseLater({field}); });
    return keyboard;
}

} // namespace FormLook

FormScroll::FormScroll(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A field given the focus (by Tab, or by a scan moving the capture to the next slot) is
    // brought into view when the body scrolls under a keyboard.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The signal covers the whole application, and `now` is null when no widget has the focus,
        // so anything outside this body is ignored.
        if (now && widget() && widget()->isAncestorOf(now))
            PosDialogShell::keepInSight(now);
    });
}

// A lower bound for the hinted height, not a fixed one: taller content still asks for its own
// height.
void FormScroll::setPreferredHeight(int height)
{
    _preferredHeight = height;
    updateGeometry();
}

QSize FormScroll::sizeHint() const
{
    const int frame = 2 * frameWidth();
    // QScrollArea's own hint is capped at a size drawn from the font, which would keep a long form
    // short. The bar's width is added so that content keeps its own width once the bar shows:
    // content of 400 by 500 with a 14 px bar, no frame and a preferred height of 600 gives 414 by
    // 600.
    QSize hint = widget() ? widget()->sizeHint() + QSize(frame + verticalScrollBar()->sizeHint().width(), frame) : QScrollArea::sizeHint();
    hint.setHeight(std::max(hint.height(), _preferredHeight));
    return hint;
}
