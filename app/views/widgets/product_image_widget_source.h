#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// Where the pictures of products and categories come from, decoded once and kept in the
// toolkit's shared pixmap cache (QPixmapCache), so that the product cards, the tiles and the
// picture widgets never hold pictures of their own.
//
// Three kinds of path:
// - "assets/...": a picture shipped with the application (a Qt resource, else a file below one
//   of the asset folders); never looked for elsewhere;
// - "http://..." and "https://...": downloaded once, with a size cap, a transfer time limit
//   and redirects to http(s) only; never looked for on disk;
// - anything else: a file on this station, used only when its canonical path lies inside one
//   of the images folders (so a product row cannot make the till read an arbitrary file).
// Every picture is decoded by Qt's image readers with an allocation limit; a body that no
// reader recognises is a failure, whatever its name or content type says.
//
// UI thread only. A picture that fails stays failed for the life of the source, so a broken
// link is not asked for again at every repaint.
class ProductImageSource : public QObject {
    Q_OBJECT

public:
    enum class Kind { none, asset, web, local };
    enum class State { none, loading, ready, failed };

    struct Limits {
        qint64 maxBytes = 8 * 1024 * 1024;
        int transferTimeoutMs = 15000;
        int maxRedirects = 3;
        // Decoded pictures are scaled down to fit this box before they are cached. A card draws
        // its picture at about 160 px (twice that on a dense screen): at 768 px a picture took
        // 2.3 MB, the shared cache held 28 of them, and a full-HD grid of 35 pushed out one still
        // shown with each one read, web pictures then downloading again without end.
        int maxEdge = 384;
        // The most pixels a picture's header may claim. Decoding runs on the interface thread
        // and every reader but JPEG's reads every pixel even when asked for a smaller picture
        // (some 20 ns each here: a 40,000 px square PNG of a few MB froze the till 20 s); at
        // four bytes a pixel, this is what the readers' allocation limit holds. JPEG decodes at
        // an eighth of each side, so it may claim 64 times as many.
        qint64 maxPixels = 64LL * 1024 * 1024 / 4;
    };

    static ProductImageSource& instance();

    explicit ProductImageSource(QObject* parent = nullptr);
    ~ProductImageSource() override;

    // The folders a local picture must lie in; by default the station's picture folders in its
    // documents folder.
    void setImagesFolders(const QStringList& folders);
    QStringList imagesFolders() const { return _imagesFolders; }
    static QStringList defaultImagesFolders();
    // Folders searched for "assets/..." paths after the Qt resources.
    void setAssetFolders(const QStringList& folders) { _assetFolders = folders; }
    void setLimits(const Limits& limits) { _limits = limits; }
    Limits limits() const { return _limits; }

    // The kind of a trimmed path.
    static Kind kindOf(const QString& path);
    // The canonical file of a local path when it exists inside an images folder, else none.
    std::optional<QString> resolveLocalFile(const QString& path) const;
    // Whether a path would show a picture without waiting: a web address, an asset, or a local
    // file that exists inside an images folder. Cheap: no decoding.
    bool isResolvable(const QString& path) const;

    // The state of a path's picture; a web picture not asked for yet is requested here.
    State state(const QString& path);
    // The decoded picture (null unless the state is ready).
    QPixmap pixmap(const QString& path);

    // Forgets every failure and cached picture (a test, or a new set of pictures).
    void reset();

signals:
    // A web picture finished loading or failed.
    void imageChanged(const QString& path);

private:
    QString cacheKey(const QString& path) const;
    State decodeNow(const QString& path, Kind kind);
    void request(const QString& url);
    void finish(QNetworkReply* reply, const QString& url);
    bool store(const QString& path, QIODevice& device);
    QNetworkAccessManager& network();

    QStringList _imagesFolders;
    QStringList _assetFolders;
    Limits _limits;
    QSet<QString> _failed;
    QHash<QString, QNetworkReply*> _inFlight;
    QNetworkAccessManager* _network = nullptr;
    quint64 _generation = 0;
};
