/*
 * Shows the running figures of the active shift and leads to the X report. The constructor builds
 * the widgets once; refresh() fills them from the dialog's active shift and state, masking amounts
 * while figuresVisible() is false. resizeEvent() moves the dock and calls refresh() when the
 * number of card columns changes. onXReportButton() gets an authorisation if the figures are
 * hidden, reads the shift again, then starts a report read whose callback opens the preview. That
 * last path goes through a guarded pointer to the dialog, since it can outlive this tab.
 */
#include "views/shifts/shift_summary_tab.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/widgets/eliding_label.h"
#include "views/widgets/layout_aligned_label.h"
#include "core/hardware/shift_report_figures.h"
#include "core/services/sound_service.h"
#include "providers/shift_provider.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "utils/log.h"
#include "views/shifts/shift_dialog.h"
#include "views/shifts/shift_fitted_label.h"
#include "views/shifts/shift_fiscal_report_body.h"

namespace F = ShiftReportFigures;

namespace {

QString css(const QColor& colour)
{
    // HexArgb keeps the alpha that name() alone would drop: black at alpha 128 gives "#80000000",
    // a form Qt style sheets accept.
    return colour.name(QColor::HexArgb);
}

// The position is the link between these labels, kCardNames, the colours in the constructor and
// the values in refresh(). A new card needs an entry in all four at the same index, and both loops
// over 6 changed.
const char* const kCardLabels[] = {"Fond de caisse initial", "Total Ventes", "Ventes Espèces", "Ventes Carte / TPE",
                                   "Entrées de caisse (+)", "Sorties / Prélèvements (-)"};
const char* const kCardNames[] = {"cardStartingCash", "cardTotalSales", "cardCashSales", "cardCardSales", "cardCashIn", "cardCashOut"};

} // namespace

ShiftSummaryTab::ShiftSummaryTab(ShiftDialog& dialog, QWidget* parent)
    : ShiftTabBody(dialog, parent)
{
    setObjectName(QStringLiteral("shiftSummaryTab"));
    _outer = new QVBoxLayout(this);
    QVBoxLayout* outer = _outer;
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(8);

    _scroll = new QScrollArea(this);
    // The content follows the width of the viewport. With the horizontal bar off, wide content
    // could not be reached, so the cards are made to shrink instead.
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(_scroll);
    _column = new QVBoxLayout(content);
    QVBoxLayout* column = _column;
    column->setContentsMargins(2, 2, 8, 2);
    column->setSpacing(10);
    _scroll->setWidget(content);

    _cards = new QGridLayout();
    _cards->setSpacing(10);
    const QColor colours[] = {AppTheme::accentBlueOf(this), AppTheme::primaryGreenOf(this), AppTheme::primaryGreenOf(this),
                              AppTheme::accentBlueOf(this), AppTheme::primaryGreenOf(this), AppTheme::accentRedOf(this)};
    for (int i = 0; i < 6; ++i) {
        auto* card = new QFrame(content);
        card->setObjectName(QString::fromLatin1(kCardNames[i]));
        // The #name selector limits the frame to the card; without it the labels inside would get
        // the same border and background.
        card->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                                .arg(card->objectName(), css(AppTheme::cardOf(this)), css(AppTheme::borderOf(this))));
        auto* inner = new QVBoxLayout(card);
        inner->setContentsMargins(12, 10, 12, 10);
        auto* label = new ElidingLabel(QString::fromUtf8(kCardLabels[i]), card); // cut with an ellipsis on a narrow card
        label->setStyleSheet(QStringLiteral("color: %1; border: none; background: transparent;").arg(css(colours[i])));
        QFont labelFont = label->font();
        labelFont.setBold(true);
        label->setFont(labelFont);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Above its figure, on the side the figure keeps in either direction.
        alignAlongLayout(label, Qt::AlignLeading | Qt::AlignVCenter);
        inner->addWidget(label);
        auto* value = new ShiftFittedLabel(card);
        value->setObjectName(QStringLiteral("cardValue"));
        // The cards share the row equally, whatever their figures.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QFont digits(QStringLiteral("DejaVu Sans Mono"));
        digits.setPixelSize(21);
        digits.setBold(true);
        value->setFont(digits);
        value->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
        inner->addWidget(value);
        // A first placing in three columns: card 4 goes to row 1, column 1. refresh() places the
        // cards again, since _columns starts at 0.
        _cards->addWidget(card, i / 3, i % 3);
        _cardFrames << card;
        _cardValues << value;
    }
    column->addLayout(_cards);

    _chips = new QWidget(content);
    _chips->setObjectName(QStringLiteral("tenderChips"));
    // Left empty here; refresh() fills it with new chips on each pass.
    _chipRow = new QHBoxLayout(_chips);
    _chipRow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_chips);
    _loading = new QLabel(QStringLiteral("Chargement de la synthèse fiscale..."), content);
    _loading->setAlignment(Qt::AlignCenter);
    _loading->setWordWrap(true);
    column->addWidget(_loading);
    // A layout of its own holds the report's place in the column, whenever the report comes to be
    // built.
    _reportHolder = new QVBoxLayout();
    column->addLayout(_reportHolder);
    // Keeps the figures at the top of a tall tab. A dock moved into this column is added after the
    // stretch, so it comes last.
    column->addStretch(1);
    // The scroll area takes the spare height, and the dock below keeps its own.
    outer->addWidget(_scroll, 1);

    auto* dock = new QFrame(this);
    _dock = dock;
    dock->setObjectName(QStringLiteral("summaryDock"));
    dock->setStyleSheet(QStringLiteral("#summaryDock { background: %1; border: 1px solid %2; border-radius: 10px; }")
                            .arg(css(AppTheme::panelRecessedOf(this)), css(AppTheme::borderOf(this))));
    auto* dockColumn = new QVBoxLayout(dock);
    dockColumn->setContentsMargins(14, 10, 14, 10);
    auto* dockRow = new QHBoxLayout();
    auto* dockTexts = new QVBoxLayout();
    auto* dockTitle = new QLabel(QStringLiteral("ESPÈCES THÉORIQUES EN TIROIR"), dock);
    QFont bold = dockTitle->font();
    bold.setBold(true);
    dockTitle->setFont(bold);
    dockTitle->setWordWrap(true);
    dockTitle->setStyleSheet(QStringLiteral("border: none;"));
    // The caption opens the row and the amount closes it, also under Arabic, rather than the
    // French caption standing against the amount.
    alignAlongLayout(dockTitle, Qt::AlignLeading | Qt::AlignVCenter);
    dockTexts->addWidget(dockTitle);
    _dockSubtitle = new QLabel(dock);
    _dockSubtitle->setObjectName(QStringLiteral("dockSubtitle"));
    _dockSubtitle->setWordWrap(true);
    _dockSubtitle->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(css(AppTheme::textMutedOf(this))));
    alignAlongLayout(_dockSubtitle, Qt::AlignLeading | Qt::AlignVCenter);
    dockTexts->addWidget(_dockSubtitle);
    dockRow->addLayout(dockTexts, 1);
    _dockValue = new ShiftFittedLabel(dock);
    _dockValue->setObjectName(QStringLiteral("dockExpectedCash"));
    QFont big(QStringLiteral("DejaVu Sans Mono"));
    big.setPixelSize(26);
    big.setBold(true);
    _dockValue->setFont(big);
    dockRow->addWidget(_dockValue);
    dockColumn->addLayout(dockRow);
    _xButton = new QPushButton(dock);
    _xButton->setObjectName(QStringLiteral("xReportButton"));
    _xButton->setMinimumHeight(50);
    // Its long text shrinks on a narrow tab rather than widening the tab.
    _xButton->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(_xButton, &QPushButton::clicked, this, &ShiftSummaryTab::onXReportButton);
    dockColumn->addWidget(_xButton);
    outer->addWidget(dock);
}

void ShiftSummaryTab::resizeEvent(QResizeEvent* event)
{
    ShiftTabBody::resizeEvent(event);
    // A low tab scrolls as one column, the dock last; a taller one keeps the dock in view.
    const bool scrolls = event->size().height() < kPinnedDockHeight;
    // The dock moves only when the limit is crossed, not on every resize.
    if (scrolls != _dockScrolls) {
        _dockScrolls = scrolls;
        if (scrolls) {
            _outer->removeWidget(_dock);
            _column->addWidget(_dock);
        } else {
            _column->removeWidget(_dock);
            _outer->addWidget(_dock);
        }
        // The move gives the dock another parent, and Qt hides a widget when its parent changes.
        _dock->show();
    }
    // The same limit as in refresh(): 559 gives two columns, 560 gives three. As _columns starts
    // at 0, the first resize refreshes as well.
    if ((event->size().width() < 560 ? 2 : 3) != _columns)
        refresh();
    // The width may have changed without a change of columns, and refresh() returns early without
    // a shift, so the text is fitted here too.
    _fitXButtonText();
}

void ShiftSummaryTab::_fitXButtonText()
{
    // Starts again from the tab's font at 14 pixels rather than from the button's last size, so
    // the text grows back when the tab widens.
    QFont fitted = font();
    // Bold in the locked state, to match the bold weight the style sheet in refresh() sets then; a
    // lighter font would measure too narrow.
    fitted.setBold(!_dialog.figuresVisible());
    // Leaves 24 pixels for the button's borders and padding: a button 300 wide gives its text 276.
    const int room = _xButton->width() - 24;
    int size = 14;
    fitted.setPixelSize(size);
    // The text holds "&&", which a button draws as a single "&", so it is measured that way. The
    // size drops a pixel at a time and stops at 9 even if the text is still too wide. Before the
    // button has a usable width, it stays at 14.
    while (room > 0 && size > 9 && QFontMetrics(fitted).horizontalAdvance(_xButton->text().replace(QStringLiteral("&&"), QStringLiteral("&"))) > room)
        fitted.setPixelSize(--size);
    _xButton->setFont(fitted);
}

void ShiftSummaryTab::refresh()
{
    // With no provider or no active shift, the tab keeps what it last showed.
    const std::optional<Shift> shift = _dialog.shifts() ? _dialog.shifts()->activeShift() : std::nullopt;
    if (!shift)
        return;
    const bool visible = _dialog.figuresVisible();
    const QString masked = _dialog.maskedAmount();
    // A width of 0, before any layout, counts as wide.
    const int columns = width() > 0 && width() < 560 ? 2 : 3;
    if (columns != _columns) {
        _columns = columns;
        // Only the layout lets go of the cards; they remain children of the content widget and are
        // placed again just below.
        for (QWidget* card : std::as_const(_cardFrames))
            _cards->removeWidget(card);
        // In two columns card 4 goes to row 2, column 0; in three, to row 1, column 1.
        for (int i = 0; i < int(_cardFrames.size()); ++i)
            _cards->addWidget(_cardFrames[i], i / columns, i % columns);
        // A column left empty must lose its stretch, or it would still take a third of the width.
        for (int c = 0; c < 3; ++c)
            _cards->setColumnStretch(c, c < columns ? 1 : 0);
    }
    // In the order of kCardLabels.
    const QString values[] = {_dialog.money(shift->starting_cash), _dialog.money(F::totalSales(*shift)),
                              _dialog.money(shift->total_cash_sales), _dialog.money(shift->total_card_sales),
                              QStringLiteral("+") + _dialog.money(shift->cash_in),
                              // No sign before nothing taken out: "-0,00" reads as a figure below zero.
                              (F::isPresent(shift->cash_out) ? QStringLiteral("-") : QString()) + _dialog.money(shift->cash_out)};
    // The mask replaces the whole text, sign included, so a hidden card does not tell whether cash
    // was taken out.
    for (int i = 0; i < 6; ++i)
        _cardValues[i]->setText(i == 0 || visible ? values[i] : masked);

    // takeAt() hands the item over to the caller, and deleting an item does not delete its widget,
    // so both are deleted. The closing stretch is an item without a widget.
    while (QLayoutItem* item = _chipRow->takeAt(0)) {
        if (item->widget())
            delete item->widget();
        delete item;
    }
    bool anyChip = false;
    if (visible) {
        const std::pair<const char*, double> chips[] = {{"Chèque", shift->total_check_sales},
                                                        {"Virement", shift->total_transfer_sales},
                                                        {"Mobile Pay", shift->total_mobile_pay_sales},
                                                        {"Bon d'Avoir", shift->total_voucher_sales},
                                                        {"Remb. Carte / TPE", shift->total_card_refunds}};
        for (size_t i = 0; i < std::size(chips); ++i) {
            // A tender without an amount gets no chip.
            if (!F::isPresent(chips[i].second))
                continue;
            anyChip = true;
            // Index 4 is the card refunds, the one chip that shows money going out. The test
            // follows the order of the table above.
            const QString value = (i == 4 ? QStringLiteral("-") : QString()) + _dialog.money(chips[i].second);
            auto* chip = new QLabel(QString::fromUtf8(chips[i].first) + QStringLiteral(" : ") + value, _chips);
            chip->setObjectName(QStringLiteral("tenderChip"));
            chip->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 12px; padding: 6px 12px; }")
                                    .arg(css(AppTheme::chipBgOf(this))));
            _chipRow->addWidget(chip);
        }
        _chipRow->addStretch(1);
    }
    // An empty strip is hidden so that it takes no room between the cards and the report.
    _chips->setVisible(anyChip);

    const ShiftDialogState& state = _dialog.state();
    // Shown only while there is no report at all: during a later load, the one already there stays
    // on screen.
    _loading->setVisible(visible && state.isLoadingDetailedReport && !state.detailedReport);
    // The report body is built again only when another report has been loaded.
    const bool wantReport = visible && state.detailedReport.has_value();
    // Hiding the figures also removes the report. With the same generation the body is kept, even
    // if the shift's figures have changed since it was built.
    if (_report && (!wantReport || _reportGeneration != state.detailedReportGeneration)) {
        _report->hide();
        delete _report;
        _report = nullptr;
    }
    if (!_report && wantReport) {
        _report = new ShiftFiscalReportBody(*shift, *state.detailedReport, false, true, _dialog.currencySymbol(), this);
        // Remembered so that the next refresh() can tell whether this body is still the current
        // one.
        _reportGeneration = state.detailedReportGeneration;
        _reportHolder->addWidget(_report);
    }

    const bool blind = _dialog.blindCloseEnabled();
    // The blind close text needs both conditions. When the figures are hidden for lack of
    // permission alone, the formula stays and only the amount is masked.
    _dockSubtitle->setText(blind && !visible ? QStringLiteral("Masqué par la clôture à l'aveugle (autorisation superviseur requise)")
                                             : QStringLiteral("Fond initial + Ventes espèces + Entrées - Sorties"));
    _dockValue->setText(visible ? _dialog.money(F::expectedCash(*shift)) : masked);
    _dockValue->setStyleSheet(QStringLiteral("color: %1; border: none;")
                                  .arg(css(visible ? AppTheme::primaryGreenOf(this) : AppTheme::accentOrangeOf(this))));
    // "&&" stands for a plain ampersand; a single one would mark a keyboard shortcut.
    _xButton->setText(visible ? QStringLiteral("AFFICHER && IMPRIMER RAPPORT X (LECTURE EN COURS)")
                              : QStringLiteral("DÉVERROUILLER && AFFICHER RAPPORT X (LECTURE EN COURS)"));
    // Must come after setText(), because it measures the button's current text.
    _fitXButtonText();
    _xButton->setEnabled(!state.isClosing);
    // An empty sheet returns the button to the application's style once the figures are visible.
    _xButton->setStyleSheet(visible ? QString()
                                    : QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; border-radius: 8px; }")
                                          .arg(css(AppTheme::accentOrangeOf(this))));
}

void ShiftSummaryTab::onXReportButton()
{
    SoundService::instance().playClick();
    // One X report at a time: a press while its report is read does nothing. Nor while a Z close
    // runs: its end closes this dialog, and with it the PIN dialog this press would be waiting in.
    if (_dialog.state().isPreparingXReport || _dialog.state().isClosing)
        return;
    // A copy taken before any waiting, used if the shift cannot be read again.
    const std::optional<Shift> drawn = _dialog.shifts() ? _dialog.shifts()->activeShift() : std::nullopt;
    // The authorisation below waits for the user, and the dialog may be destroyed in the meantime;
    // the guarded pointer then becomes null.
    QPointer<ShiftDialog> dialog(&_dialog);
    if (!_dialog.figuresVisible()) {
        // Blind close asks for a supervisor's PIN through authorize(); otherwise
        // ensurePermission() checks viewXReport. Either way, an empty result means refused.
        const bool granted =
            _dialog.blindCloseEnabled()
                ? SupervisorAuthDialog::authorize(&_dialog, QStringLiteral("CONSULTATION RAPPORT X (MODE AVEUGLE)"),
                      QStringLiteral("La clôture à l'aveugle est activée. Code PIN Superviseur requis pour consulter le Rapport X."),
                      QStringLiteral("viewXReport")).has_value()
                : SupervisorAuthDialog::ensurePermission(&_dialog, QStringLiteral("CONSULTATION RAPPORT X"),
                      QStringLiteral("Autorisation requise pour consulter la synthèse des ventes et le Rapport X."),
                      QStringLiteral("viewXReport")).has_value();
        // A refusal, a destroyed dialog and a closed one all end the request here. The pointer is
        // tested before it is used.
        if (!granted || !dialog || !dialog->isVisible())
            return;
        // Set before the bodies are refreshed, so that they are drawn again with the figures
        // unlocked.
        dialog->state().blindFiguresUnlocked = true;
        dialog->refreshBodies();
    }
    ShiftProvider* shifts = dialog->shifts();
    try {
        // Brings in sales and cash movements made since the tab was drawn. A failure is only
        // logged and does not stop the report.
        shifts->loadActiveShift();
    } catch (const std::exception& error) {
        // The shift drawn on the tab is used below.
        kWarning("ShiftDialog") << "Active shift not read again for the X report:" << error.what();
    }
    if (!dialog || !dialog->isVisible())
        return;
    // The shift just read comes first. If there is none, the one drawn when the button was pressed
    // is used.
    const std::optional<Shift> shift = shifts->activeShift() ? shifts->activeShift() : drawn;
    if (!shift)
        return;
    // The report is read in the background; the preview opens when it is there. This tab may
    // have been rebuilt meanwhile, so the rest runs on the dialog alone.
    dialog->state().isPreparingXReport = true;
    // The callback gets its own copy, because the local shift is gone by the time the report
    // arrives.
    const Shift shown = *shift;
    // isPreparingXReport is raised before this call, so a callback that ran at once would still be
    // the last to change it. It captures the guarded pointer and not this tab.
    dialog->refreshDetailedReport(shown, [dialog, shown](const QVariantMap& report) {
        if (!dialog)
            return;
        // Lowered even when the dialog is no longer visible; left raised, it would block every
        // later press. Only the preview depends on visibility.
        dialog->state().isPreparingXReport = false;
        if (dialog->isVisible())
            dialog->showXReportPreview(shown, report);
    });
}
