#include "KindIconDelegate.h"

#include <QApplication>
#include <QPainter>

KindIconDelegate::KindIconDelegate(std::function<QString(const QString&)> iconOf, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_iconOf(std::move(iconOf))
{
}

const QIcon& KindIconDelegate::iconFor(const QString& letter) const
{
    auto it = m_icons.find(letter);
    if (it == m_icons.end())
        it = m_icons.insert(letter, letter.isEmpty() ? QIcon() : QIcon(m_iconOf(letter)));
    return *it;
}

void KindIconDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The row's background and selection as for any cell, without its text.
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    const QString letter = plain.text;
    plain.text.clear();
    QStyle* style = plain.widget ? plain.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);

    const QIcon& icon = iconFor(letter);
    if (icon.isNull())
        return;
    const int side = std::min({kIconSize, option.rect.width(), option.rect.height()});
    QRect square(0, 0, side, side);
    square.moveCenter(option.rect.center());
    icon.paint(painter, square, Qt::AlignCenter);
}
