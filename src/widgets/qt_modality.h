#pragma once

#include "modality.h"

// Modal showing in a nested event loop (QDialog::exec): the other windows take no input,
// every timer keeps firing.
class QtModality : public Modality {
public:
    void showModal(QDialog& window) override;
};
