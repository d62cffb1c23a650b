#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class CatalogProvider;
class QLabel;
class StudioPreviewCanvas;
class StudioPreviewSegment;
class VisualIdentityStudioState;

// The studio's live preview beside the tabs: the draft drawn on the kiosk or the calling board.
// It writes nothing but the preview choices.
class StudioPreviewPanel : public QWidget {
    Q_OBJECT

public:
    explicit StudioPreviewPanel(VisualIdentityStudioState& state, QWidget* parent = nullptr);

    StudioPreviewCanvas* canvas() const { return _canvas; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* _bar(const QList<StudioPreviewSegment*>& segments, int height);
    void _followCatalog();
    void _refresh();
    void _restyle();

    VisualIdentityStudioState& _state;
    QLabel* _frameLabel = nullptr;
    QLabel* _title = nullptr;
    QList<StudioPreviewSegment*> _modes;
    QList<StudioPreviewSegment*> _orientations;
    QWidget* _modeBar = nullptr;
    QWidget* _orientationBar = nullptr;
    StudioPreviewCanvas* _canvas = nullptr;
    QPointer<CatalogProvider> _catalog;
    bool _restyling = false;
};
