#pragma once

#include <QWidget>

// The picture beside the cube: a small clinic on a sunny day, drawn in code
// so the launcher carries no image files of its own.
class ClinicPicture : public QWidget
{
    Q_OBJECT

public:
    explicit ClinicPicture(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
