// The small dialog "Check archive (index)…" opens first: how many of the
// unchanged photos the check reads again - all of them, a percentage of those
// verified longest ago, or as many as fit in a time budget. New and changed
// photos are read whatever the choice.
#pragma once

#include "index/rereadselection.h"

#include <QDialog>

class QRadioButton;
class QSpinBox;

class TArchiveCheckDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TArchiveCheckDialog(QWidget* parent);

    // The choice as the check takes it.
    TRereadPolicy Policy() const;

    QRadioButton* RbAll = nullptr;
    QRadioButton* RbPercent = nullptr;
    QRadioButton* RbBudget = nullptr;
    QSpinBox* SePercent = nullptr;
    QSpinBox* SeMinutes = nullptr;
};
