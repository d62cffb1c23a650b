#pragma once

#include <QWidget>

#include <optional>

enum class KioskMediaFit { cover, contain, fill };

// A picture from an application asset ("assets/..."), a web address or a local file, with a
// fallback view shown when the path is blank, missing or unreadable (the surface owns it).
class KioskMediaSurface : public QWidget {
    Q_OBJECT

public:
    KioskMediaSurface(const QString& path, KioskMediaFit fit, Qt::Alignment alignment, QWidget* fallback,
                      QWidget* parent = nullptr);
    ~KioskMediaSurface() override;

private:
    QString _path;
};
