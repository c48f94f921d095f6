#pragma once

#include <QWidget>

// Common base of the product's panels and composite widgets: a type of their
// own in the object system, with QWidget's behaviour unchanged.
class KivWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KivWidget(QWidget* parent = nullptr);
};
