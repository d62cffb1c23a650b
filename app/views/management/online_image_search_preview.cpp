/*
 * Draws the card for one chosen image candidate. showCandidate is the entry point: given none it
 * hides the card, otherwise it restyles the frame, fills the labels and hands the image URL to the
 * picture widget. That widget stores no pixels; at each paint it asks the shared
 * ProductImageSource for the state of its URL and draws a spinner, the picture or a fallback mark.
 * The source's imageChanged signal brings the repaint that moves it from one state to the next.
 */
#include "views/management/online_image_search_preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/product_image_widget.h"
#include "views/widgets/product_image_widget_source.h"

using namespace CartViews;

// The full-size picture, fitted inside the box; a spinner while it loads, a broken-picture
// mark when it cannot be shown.
class OnlineImagePreviewPicture : public QWidget {
public:
    explicit OnlineImagePreviewPicture(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("onlineImageSearchPreviewPicture"));
        setMinimumHeight(220);
        // Created idle: paintEvent starts and stops it according to the state it finds, so the
        // timer follows what is on screen.
        _spinner = new QTimer(this);
        _spinner->setInterval(60);
        connect(_spinner, &QTimer::timeout, this, [this] {
            // Twelve steps of 30 degrees at 60 ms make one turn in 720 ms; the modulo keeps the
            // angle between 0 and 330.
            _angle = (_angle + 30) % 360;
            update();
        });
        // The source is shared, so news of other pictures arrives here too and is dropped unless
        // the URL is the current one.
        connect(&ProductImageSource::instance(), &ProductImageSource::imageChanged, this, [this](const QString& url) {
            if (url == _url)
                update();
        });
    }

    // Loads nothing itself: the repaint it asks for looks the new URL up in the source.
    void setUrl(const QString& url)
    {
        _url = url;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        ProductImageSource& images = ProductImageSource::instance();
        // An empty URL is not passed to the source; it counts as none and ends at the
        // broken-picture mark.
        const ProductImageSource::State state = _url.isEmpty() ? ProductImageSource::State::none : images.state(_url);
        if (state == ProductImageSource::State::loading) {
            // Starting a running QTimer begins its interval anew, so without this test repaints
            // coming from elsewhere would hold the spinner back.
            if (!_spinner->isActive())
                _spinner->start();
            ProductImageWidget::paintLoading(painter, box, 10, _angle, this);
            return;
        }
        // Reached in every state but loading, so the first paint after the load ends also ends the
        // ticking.
        _spinner->stop();
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::panelRecessedOf(this));
        painter.drawRoundedRect(box, 10, 10);
        if (state == ProductImageSource::State::ready) {
            const QPixmap picture = images.pixmap(_url);
            // The picture keeps at least 6 pixels of margin on each side, and small pictures are
            // enlarged. In a box of 280 x 218 the room is 268 x 206, so an 800 x 400 picture is
            // scaled by 0.335 to 268 x 134, then centred.
            const QSizeF fitted = QSizeF(picture.size()).scaled(box.size() - QSizeF(12, 12), Qt::KeepAspectRatio);
            painter.drawPixmap(QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), picture,
                               QRectF(picture.rect()));
            return;
        }
        painter.setFont(iconFont(44));
        painter.setPen(AppTheme::textMutedOf(this));
        painter.drawText(box, Qt::AlignCenter, iconText(QStringLiteral("error_outline")));
    }

private:
    QString _url;
    QTimer* _spinner = nullptr;
    int _angle = 0;
};

OnlineImageSearchPreview::OnlineImageSearchPreview(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("onlineImageSearchPreview"));
    // showCandidate measures the title against this width less the two side margins of 14, so the
    // three numbers must change together.
    setFixedWidth(310);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    _badge = new QLabel(this);
    _badge->setObjectName(QStringLiteral("onlineImageSearchPreviewBadge"));
    column->addWidget(_badge, 0, Qt::AlignLeading);
    _picture = new OnlineImagePreviewPicture(this);
    column->addWidget(_picture, 1);
    _title = new QLabel(this);
    _title->setObjectName(QStringLiteral("onlineImageSearchPreviewTitle"));
    _title->setWordWrap(true);
    column->addWidget(_title);
    auto* sourceRow = new QHBoxLayout();
    sourceRow->setSpacing(6);
    sourceRow->addWidget(iconLabel(QStringLiteral("storefront"), 16, AppTheme::textMutedOf(this), this));
    _source = new QLabel(this);
    _source->setObjectName(QStringLiteral("onlineImageSearchPreviewSource"));
    _source->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(colourText(AppTheme::textMutedOf(this))));
    sourceRow->addWidget(_source, 1);
    _size = new QLabel(this);
    _size->setObjectName(QStringLiteral("onlineImageSearchPreviewSize"));
    _size->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 700;").arg(colourText(AppTheme::textMutedOf(this))));
    sourceRow->addWidget(_size);
    column->addLayout(sourceRow);
}

// Each call with a candidate sets every label, colour and the URL again, so nothing of the
// previous one remains. With none the card is hidden and its old contents stay in place until the
// next candidate.
void OnlineImageSearchPreview::showCandidate(const std::optional<OnlineImageCandidate>& candidate, bool isRecommended)
{
    setVisible(candidate.has_value());
    if (!candidate)
        return;
    const QColor colour = isRecommended ? AppTheme::outcomeColor(AppTheme::Outcome::success) : AppTheme::accentBlueOf(this);
    // The selector names this frame's object name, which keeps the border and background off the
    // child labels.
    setStyleSheet(QStringLiteral("#onlineImageSearchPreview { border: 2px solid %1; border-radius: 14px; background: %2; }")
                      .arg(colourText(colour), colourText(AppTheme::cardOf(this))));
    _badge->setText(iconText(isRecommended ? QStringLiteral("auto_awesome") : QStringLiteral("check_circle")) + QStringLiteral(" ")
                    + (isRecommended ? QStringLiteral("Choix Intelligent Recommandé") : QStringLiteral("Photo Sélectionnée")));
    useIconFallback(_badge);
    _badge->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 10px; padding: 4px 10px; font-weight: 800; font-size: 12px;")
                              .arg(colourText(colour)));
    _picture->setUrl(candidate->imageUrl);

    const QString title = candidate->title.isEmpty() ? QStringLiteral("Photo Produit") : candidate->title;
    // Two lines at most, cut with an ellipsis.
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(14);
    _title->setFont(bold);
    const QFontMetrics metrics(bold);
    const int width = 310 - 28;
    QString shown = title;
    // The title is wrapped in a box far taller than needed and its height compared with two line
    // spacings: at 17 pixels a line the limit is 34, so a title of three lines, 51 pixels, is cut.
    if (metrics.boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, title).height() > metrics.lineSpacing() * 2) {
        // One character goes at a time, and the ellipsis is measured along with the rest because
        // it can itself push a word onto a third line. The loop stops at one character even if
        // that does not fit.
        while (shown.size() > 1
               && metrics.boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, shown + QStringLiteral("…")).height()
                      > metrics.lineSpacing() * 2)
            shown.chop(1);
        shown = shown.trimmed() + QStringLiteral("…");
    }
    _title->setText(shown);
    // The uncut title stays readable here when the label shows a shortened one.
    _title->setToolTip(title);
    _title->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textOf(this))));
    // Cut at 180 pixels so that a long source name leaves room for the dimensions at the end of
    // the row.
    _source->setText(QFontMetrics(_source->font()).elidedText(candidate->source.isEmpty() ? QStringLiteral("Web") : candidate->source,
                                                              Qt::ElideRight, 180));
    // Both dimensions must be known: 1200 and 800 give "1200x800", while 1200 and 0 hide the
    // label.
    const bool sized = candidate->width > 0 && candidate->height > 0;
    _size->setVisible(sized);
    _size->setText(sized ? QString::number(candidate->width) + QLatin1Char('x') + QString::number(candidate->height) : QString());
}
