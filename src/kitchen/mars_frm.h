#pragma once

#include "kitchen/course_firing.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace quil {

class Terminal;

// The course-firing screen: the table's reserved items and the "Marş" button.
// Each showing lists them afresh; firing one closes the screen.
class mars_frm : public QDialog {
    Q_OBJECT

public:
    mars_frm(Terminal& t, QWidget* parent = nullptr);

    const CourseFiring& firing() const { return firing_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill_grid();
    void fire();

    Terminal& t_;
    CourseFiring firing_;
    QTableWidget* grid_;
    QPushButton* fire_button_;
};

} // namespace quil
