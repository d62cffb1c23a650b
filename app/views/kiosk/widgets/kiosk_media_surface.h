#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>

class QMovie;

enum class KioskMediaFit { cover, contain, fill, fitWidth, fitHeight };

// A picture from an application asset ("assets/..."), a web address or a local file, with a
// fallback view shown when the path is blank, missing or unreadable (the surface owns it).
// Animated GIF and WebP files play by themselves.
class KioskMediaSurface : public QWidget {
    Q_OBJECT

public:
    KioskMediaSurface(const QString& path, KioskMediaFit fit, Qt::Alignment alignment, QWidget* fallback,
                      QWidget* parent = nullptr);
    ~KioskMediaSurface() override;

    // What a path gives now: a picture, nothing yet (a web picture on its way) or a failure.
    enum class Status { picture, loading, failed };
    static Status load(const QString& path, QPixmap* picture);
    // A banner's media_fit / media_alignment as a fit and an alignment.
    static KioskMediaFit fitOf(const QString& mediaFit);
    static Qt::Alignment alignmentOf(const QString& mediaAlignment);

    bool showsFallback() const;
    QString path() const { return _path; }

    // Optional fixed extent (unbounded when not given).
    void setExtent(std::optional<int> width, std::optional<int> height);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _reload();

    QString _path;
    KioskMediaFit _fit;
    Qt::Alignment _alignment;
    QPointer<QWidget> _fallback;
    QPixmap _picture;
    QMovie* _movie = nullptr;
    bool _failed = false;
};
