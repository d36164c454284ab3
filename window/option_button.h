#pragma once

#include <QPointer>
#include <QRadioButton>

// One of the period options, which have no captions of their own: the unit
// labels beside the boxes say what they mean. A screen reader hears them as
// a group named by the label that heads the period row.
class OptionButton final : public QRadioButton
{
    Q_OBJECT

public:
    explicit OptionButton(QWidget* parent = nullptr);

    // Where a click chooses it, as the style says.
    QRect clickRect() const;

    void setGroupLabel(QWidget* label) { groupLabel_ = label; }
    QWidget* groupLabel() const { return groupLabel_; }

private:
    QPointer<QWidget> groupLabel_;
};
