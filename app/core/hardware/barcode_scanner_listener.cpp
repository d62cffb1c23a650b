#include "core/hardware/barcode_scanner_listener.h"

#include <QVBoxLayout>

BarcodeScannerListener::BarcodeScannerListener(BarcodeScannerService& service, QWidget* child,
                                               BarcodeScannerService::Callback onScanned, QWidget* parent)
    : QWidget(parent)
    , _service(&service)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    _service->addListenerCallback(this, std::move(onScanned));
}

BarcodeScannerListener::~BarcodeScannerListener()
{
    _service->removeListenerCallback(this);
}

void BarcodeScannerListener::setCallback(BarcodeScannerService::Callback onScanned)
{
    _service->removeListenerCallback(this);
    _service->addListenerCallback(this, std::move(onScanned));
}
