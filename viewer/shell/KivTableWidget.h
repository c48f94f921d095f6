#pragma once

#include <QTableWidget>

// Common base of the product's two table panels (shortcut bar, recording list).
class KivTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    explicit KivTableWidget(QWidget* parent = nullptr);
};
