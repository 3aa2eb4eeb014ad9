#pragma once

#include "modality.h"

// The measurements open no secondary window; should one be asked for, it counts as closed
// at once, so nothing waits for a user.
class ImmediateModality : public Modality {
public:
    void showModal(QDialog&) override {}
};
