#pragma once

#include <QFrame>
#include <QList>

class KioskBrandLogo;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ToggleSwitch;
class VisualIdentityStudioState;

// "Logo & Signature de l'Enseigne": the logo on a tile of the kiosk's background with its
// import and delete, the four brand texts, and the logo's frame, size and caption.
class StudioBrandLogoSection : public QFrame {
    Q_OBJECT

public:
    explicit StudioBrandLogoSection(VisualIdentityStudioState& state, QWidget* parent = nullptr);

    KioskBrandLogo* logoView() const { return _logo; }

    // Picks a picture, copies it under the images folder and makes it the draft's logo.
    void importLogo();
    void deleteLogo();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void refreshLogo();
    void place(bool logoBeside, bool pairedFields);

    VisualIdentityStudioState& _state;
    QWidget* _logoBlock = nullptr;
    QFrame* _logoTile = nullptr;
    KioskBrandLogo* _logo = nullptr;
    QString _logoKey;
    QPushButton* _delete = nullptr;
    QList<QWidget*> _fields;
    QGridLayout* _fieldsGrid = nullptr;
    QGridLayout* _top = nullptr;
    ToggleSwitch* _caption = nullptr;
    int _placed = -1;
};
