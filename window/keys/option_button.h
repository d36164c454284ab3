#pragma once

#include <QPointer>
#include <QRadioButton>

// One of the period options, which have no captions of their own: the unit
// labels beside the boxes say what they mean. A screen reader hears them as
// a group named by the label that heads the period row.
//
// The two options are a pair. An arrow key on one chooses the other, and
// Tab reaches the pair at the option that is chosen, however it was chosen.
class OptionButton final : public QRadioButton
{
    Q_OBJECT

public:
    explicit OptionButton(QWidget* parent = nullptr);

    // Makes the two options each other's partner.
    static void pair(OptionButton* first, OptionButton* second);

    // Where a click chooses it, as the style says.
    QRect clickRect() const;

    void setGroupLabel(QWidget* label) { groupLabel_ = label; }
    QWidget* groupLabel() const { return groupLabel_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void keepTabStopOnChoice();

    OptionButton* partner_ = nullptr;
    QPointer<QWidget> groupLabel_;
};
