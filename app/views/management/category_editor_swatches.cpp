/*
 * Offers a fixed palette as round buttons and reports the colour the user picks. The buttons are
 * created in palette order, so one index serves both lists in setSelected and selected. A click
 * marks the disc first and then emits chosen; setting the selection from code emits nothing, so
 * the owner can call it from its own redraw.
 */
#include "views/management/category_editor_swatches.h"

#include <QAbstractButton>
#include <QPainter>

#include "config/app_theme.h"
#include "utils/kavri_color_utils.h"
#include "utils/material_icons.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/widgets/cart_panel_support.h"

namespace {

constexpr int kDisc = 40;

class Swatch : public QAbstractButton {
public:
    Swatch(const QString& colour, QWidget* parent)
        : QAbstractButton(parent)
        , _colour(QColor(colour))
    {
        setCheckable(true);
        // The extra 6 pixels leave a margin of 3 around the disc of 40, where the focus ring is
        // drawn.
        setFixedSize(kDisc + 6, kDisc + 6);
        setCursor(Qt::PointingHandCursor);
        setToolTip(colour);
        setAccessibleName(colour);
    }

    QSize sizeHint() const override { return {kDisc + 6, kDisc + 6}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QRectF disc = QRectF(rect()).adjusted(3, 3, -3, -3);
        p.setPen(Qt::NoPen);
        p.setBrush(_colour);
        p.drawEllipse(disc);
        if (isChecked()) {
            const QColor ring = AppTheme::isDarkContext(this) ? QColor(Qt::white) : QColor(0x0F, 0x17, 0x2A);
            p.setPen(QPen(ring, 2.5));
            p.setBrush(Qt::NoBrush);
            // Half of the 2.5 pen width is 1.25, so this inset puts the outer edge of the ring on
            // the edge of the disc.
            p.drawEllipse(disc.adjusted(1.25, 1.25, -1.25, -1.25));
            QFont font(MaterialIcons::fontFamily());
            font.setPixelSize(22);
            p.setFont(font);
            // The check mark takes its ink from the disc's own colour, so that it stays readable
            // on light and dark discs alike.
            p.setPen(QColor::fromRgba(KavriColorUtils::contrastInkOn(_colour.rgba())));
            p.drawText(disc, Qt::AlignCenter, MaterialIcons::named(QStringLiteral("check")).text());
        }
        if (hasFocus()) {
            p.setPen(QPen(AppTheme::accentBlueOf(this), 2, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            // A pen of 2 inset by 1 covers the outermost 2 pixels, which leaves a gap of 1 before
            // the disc.
            p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }

private:
    QColor _colour;
};

} // namespace

CategoryEditorSwatches::CategoryEditorSwatches(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("categoryEditorSwatches"));
    auto* flow = new ComboBuilderFlowLayout(this, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    int index = 0;
    for (const QString& colour : palette()) {
        auto* swatch = new Swatch(colour, this);
        swatch->setObjectName(QStringLiteral("categoryEditorSwatch%1").arg(index++));
        // A click toggles a checkable button, so clicking the selected disc would uncheck it;
        // setSelected checks it again and clears the others. The colour is captured by value
        // because the loop variable is gone by then.
        connect(swatch, &QAbstractButton::clicked, this, [this, colour, swatch] {
            CartViews::playClick(swatch);
            setSelected(colour);
            emit chosen(colour);
        });
        flow->addWidget(swatch);
        _swatches.append(swatch);
    }
}

QStringList CategoryEditorSwatches::palette()
{
    return {QStringLiteral("#2563EB"), QStringLiteral("#10B981"), QStringLiteral("#8B5CF6"), QStringLiteral("#F59E0B"),
            QStringLiteral("#EC4899"), QStringLiteral("#06B6D4"), QStringLiteral("#F97316"), QStringLiteral("#14B8A6"),
            QStringLiteral("#6366F1"), QStringLiteral("#E11D48"), QStringLiteral("#84CC16"), QStringLiteral("#64748B")};
}

// Every button is set on each call, so at most one stays checked as long as the palette has no
// duplicates. No value unchecks them all.
void CategoryEditorSwatches::setSelected(const std::optional<QString>& colour)
{
    const QStringList colours = palette();
    for (int i = 0; i < _swatches.size(); ++i)
        _swatches.at(i)->setChecked(colour && colours.at(i).compare(*colour, Qt::CaseInsensitive) == 0);
}

// The answer is the palette's own spelling: after setSelected("#2563eb") it is "#2563EB".
std::optional<QString> CategoryEditorSwatches::selected() const
{
    for (int i = 0; i < _swatches.size(); ++i)
        if (_swatches.at(i)->isChecked())
            return palette().at(i);
    return std::nullopt;
}
