/*
 * Draws the calling board as a small monitor with made-up order numbers and a fixed clock, so the
 * user sees the draft's colours, logo and texts in place. paint() works from the outside in: the
 * casing, then a clip to the rounded screen, then header, two columns and ticker inside it, and
 * last the foot and caption once the clip is lifted. The two column helpers get their rectangle
 * from paint() and divide it themselves. From the scene, paint() reads the studio state and the
 * muted colour; orientation and products play no part.
 */
#include <QPainter>

#include "views/kiosk/kiosk_palette.h"
#include "views/kiosk/kiosk_product_card_paint.h"
#include "views/kiosk/widgets/kiosk_brand_paint.h"
#include "views/restaurant/studio/studio_preview_content.h"
#include "views/restaurant/studio/studio_preview_paint.h"
#include "views/restaurant/studio/studio_preview_scene.h"
#include "views/restaurant/studio/studio_state.h"

namespace StudioPreviewTv {

namespace {

namespace Paint = StudioPreviewPaint;

const QColor kPanel(0xFF141C27);
// Stays the same whether or not the board uses the brand's colours: paint() passes no accent to
// readyColumn().
const QColor kReady(0xFF16A34A);

void preparingColumn(QPainter& p, const QRectF& column, const QColor& accent)
{
    Paint::box(p, column, 8, kPanel, QColor(0xFF263345));
    // The band lies inside the edge of 1, so its clip has a radius of 7 against the 8 of the box.
    // The clip replaces the one paint() set for the screen, and the restore brings that one back.
    const QRectF band(column.left() + 1, column.top() + 1, column.width() - 2, 18);
    p.save();
    p.setClipPath(KioskProductCardPaint::roundedPath(band, 7, 7, 0, 0));
    p.fillRect(band, Paint::alpha(accent, 0.14));
    p.restore();
    Paint::text(p, band.adjusted(6, 0, -6, 0), QStringLiteral("EN PRÉPARATION"), Paint::font(7, 900), accent,
                Qt::AlignLeft | Qt::AlignVCenter);
    const QRectF grid = column.adjusted(6, 24, -6, -6);
    const QStringList numbers = {QStringLiteral("#041"), QStringLiteral("#042"), QStringLiteral("#043"), QStringLiteral("#044")};
    const double width = (grid.width() - 5) / 2;
    // Cells are at most half as high as they are wide, and lower if two rows would not fit. In the
    // column paint() passes, 152.5 by 122, the grid is 140.5 by 92, so a cell is 67.75 wide and
    // min(33.875, 43.5) = 33.875 high.
    const double height = std::min(width / 2, (grid.height() - 5) / 2);
    for (int i = 0; i < numbers.size(); ++i) {
        // Fills row by row: i = 2 gives column 0 of row 1, so #043 stands under #041.
        const QRectF cell(grid.left() + (i % 2) * (width + 5), grid.top() + (i / 2) * (height + 5), width, height);
        Paint::box(p, cell, 5, QColor(0xFF1E293B), QColor(0xFF334155));
        Paint::text(p, cell, numbers.at(i), Paint::font(10, 800), Qt::white, Qt::AlignCenter);
    }
}

void readyColumn(QPainter& p, const QRectF& column)
{
    Paint::box(p, column, 8, kPanel, kReady, 1.5);
    // Inset by the thicker edge of 1.5, hence the radius of 6.5 inside a box of 8.
    const QRectF band(column.left() + 1.5, column.top() + 1.5, column.width() - 3, 18);
    p.save();
    p.setClipPath(KioskProductCardPaint::roundedPath(band, 6.5, 6.5, 0, 0));
    p.fillRect(band, Paint::alpha(kReady, 0.18));
    p.restore();
    Paint::icon(p, QRectF(band.left() + 5, band.top(), 10, band.height()), QStringLiteral("check_circle"), kReady, 9);
    Paint::text(p, band.adjusted(18, 0, -6, 0), QStringLiteral("PRÊT À RETIRER"), Paint::font(7, 900), kReady,
                Qt::AlignLeft | Qt::AlignVCenter);
    const QRectF area = column.adjusted(6, 24, -6, -6);
    const double height = (area.height() - 5) / 2;
    const QStringList numbers = {QStringLiteral("#039"), QStringLiteral("#040")};
    for (int i = 0; i < numbers.size(); ++i) {
        const QRectF cell(area.left(), area.top() + i * (height + 5), area.width(), height);
        Paint::box(p, cell, 6, Paint::alpha(kReady, 0.18), kReady);
        const QFont f = Paint::font(13, 900);
        // The 18 is the icon's box of 13 and a gap of 5, so that icon and number are centred in
        // the card as one group.
        const double width = Paint::textWidth(numbers.at(i), f) + 18;
        const double left = cell.center().x() - width / 2;
        Paint::icon(p, QRectF(left, cell.top(), 13, cell.height()), QStringLiteral("check_circle"), kReady, 12);
        Paint::text(p, QRectF(left + 18, cell.top(), width - 18, cell.height()), numbers.at(i), f, Qt::white,
                    Qt::AlignLeft | Qt::AlignVCenter);
    }
}

} // namespace

// Height of the monitor, its foot, a gap and the caption: 226 in all. It has to agree with the
// positions in paint(), where the foot spans 196 to 202 and the caption 212 to 226.
QSizeF size()
{
    return {336, 196 + 6 + 10 + 14};
}

void paint(QPainter& p, const StudioPreviewScene& scene)
{
    const RestaurantVisualIdentity& id = scene.state.draft();
    const KioskPalette palette = KioskPalette::of(id);
    // With the brand switched off, the two accents fall back to a fixed green and amber; the name,
    // the emblem and the ticker text still come from the studio state.
    const bool brand = id.tvUseBrandIdentity;
    const QColor accent = brand ? palette.primary : QColor(0xFF15803D);
    const QColor second = brand ? palette.secondary : QColor(0xFFD97706);

    const QRectF monitor(0, 0, 336, 196);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xFF1E293B));
    p.setPen(QPen(QColor(0xFF334155), 1.5));
    p.drawRoundedRect(monitor.adjusted(0.75, 0.75, -0.75, -0.75), 14, 14);
    p.restore();
    const QRectF screen = monitor.adjusted(5, 5, -5, -5);
    QPainterPath clip;
    clip.addRoundedRect(screen, 10, 10);
    p.save();
    p.setClipPath(clip);
    p.fillRect(screen, QColor(0xFF0B0F17));

    const QRectF header(screen.left(), screen.top(), screen.width(), 30);
    p.fillRect(header, kPanel);
    p.fillRect(QRectF(header.left(), header.bottom() - 1, header.width(), 1), Paint::alpha(accent, 0.4));
    double x = header.left() + 8;
    // A path made of blanks counts as no logo. The emblem then takes its place, and its 22 is a
    // box of 16 plus the same gap of 6 that follows a logo.
    if (brand && !id.logoPath.value_or(QString()).trimmed().isEmpty()) {
        x += Paint::logo(p, id, x, header.center().y(), 18, false, true) + 6;
    } else {
        KioskBrandPaint::icon(p, QRectF(x, header.top(), 16, header.height()), id.brandEmblemIcon(), accent, 14);
        x += 22;
    }
    const QFont clockFont = Paint::font(9, 800);
    const QString clock = QStringLiteral("12:45");
    // The clock is measured before the title is drawn, because the title gets what is left between
    // `x` and the chip. A logo wide enough to leave nothing makes text() draw no title.
    const double clockWidth = Paint::textWidth(clock, clockFont) + 14;
    const QRectF chip(header.right() - 8 - clockWidth, header.center().y() - 9, clockWidth, 18);
    Paint::box(p, chip, 6, QColor(0xFF1E293B), QColor(0xFF334155));
    Paint::text(p, chip, clock, clockFont, Qt::white, Qt::AlignCenter);
    const QString title = StudioPreviewContent::liveText(scene.state, StudioText::brandName) + QStringLiteral(" • SUIVI COMMANDES");
    Paint::text(p, QRectF(x, header.top(), chip.left() - 6 - x, header.height()), title, Paint::font(9, 800), Qt::white,
                Qt::AlignLeft | Qt::AlignVCenter);

    const QRectF ticker(screen.left(), screen.bottom() - 20, screen.width(), 20);
    // The body keeps 7 free on each side. The header ends at 35 and the ticker starts at 171, so
    // the body is 171 - 35 - 14 = 122 high; its width of 312 gives two columns of 152.5 with 7
    // between them.
    const QRectF body(screen.left() + 7, header.bottom() + 7, screen.width() - 14, ticker.top() - header.bottom() - 14);
    const double columnWidth = (body.width() - 7) / 2;
    preparingColumn(p, QRectF(body.left(), body.top(), columnWidth, body.height()), second);
    readyColumn(p, QRectF(body.right() - columnWidth, body.top(), columnWidth, body.height()));

    p.fillRect(ticker, kPanel);
    p.fillRect(QRectF(ticker.left(), ticker.top(), ticker.width(), 1), QColor(0xFF263345));
    Paint::icon(p, QRectF(ticker.left() + 7, ticker.top(), 12, ticker.height()), QStringLiteral("campaign"), second, 11);
    Paint::text(p, ticker.adjusted(24, 0, -8, 0), StudioPreviewContent::liveText(scene.state, StudioText::tvTicker),
                Paint::font(7.5, 500), QColor(0xFFCBD5E1), Qt::AlignLeft | Qt::AlignVCenter);
    // Lifts the screen's clip, which would otherwise hide the foot and the caption below the
    // monitor.
    p.restore();

    Paint::box(p, QRectF(monitor.center().x() - 26, monitor.bottom(), 52, 6), 2, QColor(0xFF334155));
    // The caption stands on the studio's own background, so it takes the muted colour of the theme
    // and not one of the board's.
    Paint::text(p, QRectF(0, monitor.bottom() + 16, monitor.width(), 14), QStringLiteral("Moniteur QSR 16:9 • Affichage Comptoir"),
                Paint::font(8, 600), scene.muted, Qt::AlignCenter);
}

} // namespace StudioPreviewTv
