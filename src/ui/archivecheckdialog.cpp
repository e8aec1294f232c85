/*
 * Builds three radio choices with their spin boxes in a grid, and Policy turns whichever choice is
 * checked into the TRereadPolicy the check takes.
 */
#include "ui/archivecheckdialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QRadioButton>
#include <QSpinBox>

TArchiveCheckDialog::TArchiveCheckDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ArchiveCheckDialog"));
    setWindowTitle(QStringLiteral("Check archive (index)"));
    auto* layout = new QGridLayout(this);
    RbAll = new QRadioButton(QStringLiteral("Re-read &all photos"), this);
    RbPercent = new QRadioButton(QStringLiteral("Re-read the &percentage verified longest ago:"), this);
    RbBudget = new QRadioButton(QStringLiteral("Re-read, oldest first, for at most (&minutes):"), this);
    SePercent = new QSpinBox(this);
    SePercent->setRange(0, 100);
    // Both spin boxes start at 10, so choosing either radio button without touching its box gives
    // 10 % or 10 minutes.
    SePercent->setValue(10);
    SePercent->setSuffix(QStringLiteral(" %"));
    SeMinutes = new QSpinBox(this);
    SeMinutes->setRange(1, 24 * 60);
    SeMinutes->setValue(10);
    RbAll->setChecked(true);
    layout->addWidget(RbAll, 0, 0, 1, 2);
    layout->addWidget(RbPercent, 1, 0);
    layout->addWidget(SePercent, 1, 1);
    layout->addWidget(RbBudget, 2, 0);
    layout->addWidget(SeMinutes, 2, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons, 3, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TRereadPolicy TArchiveCheckDialog::Policy() const
{
    // When neither the percent nor the budget button is checked, the policy goes back as
    // default-constructed.
    TRereadPolicy policy;
    if (RbPercent->isChecked()) {
        policy.Kind = TRereadPolicy::rkPercent;
        policy.Percent = SePercent->value();
    } else if (RbBudget->isChecked()) {
        policy.Kind = TRereadPolicy::rkBudget;
        // The cast to 64 bits comes before multiplying: the maximum of 1440 minutes is
        // 86,400,000,000,000 ns, far beyond a 32-bit int.
        policy.BudgetNs = int64_t(SeMinutes->value()) * 60 * 1000000000LL;
    }
    return policy;
}
