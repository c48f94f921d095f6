#pragma once

#include <QHash>
#include <QIcon>
#include <QStyledItemDelegate>

// Paints the kind column of the recording list: the icon of the row's kind
// letter, never the letter itself (the kind filter reads the letter).  An
// item and a delegate rather than a label widget per row: a folder of
// 10,000 recordings must show at once, and ten thousand widgets with style
// sheets take seconds to build and slow every scroll.
class KindIconDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // iconOf gives the icon file of a letter.
    KindIconDelegate(std::function<QString(const QString&)> iconOf, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Side of the square the icon is drawn in.
    static constexpr int kIconSize = 18;

private:
    const QIcon& iconFor(const QString& letter) const;

    std::function<QString(const QString&)> m_iconOf;
    mutable QHash<QString, QIcon> m_icons;
};
