#pragma once

class QDialog;

// Shows a secondary window modally: returns when the window has been closed, by code or by
// its close box. Every timer keeps firing meanwhile.
class Modality {
public:
    virtual ~Modality() = default;
    virtual void showModal(QDialog& window) = 0;
};
