#pragma once

#include "UiItemStruct.h"

#include <QString>

// Elements and comparisons that the style-template tests share.
namespace UiItemSamples {

// An element with a different text for every state and field ("cD" is the
// Default colour, "bH" the Hover border, ...), so each template shows which
// state it takes where.  Margins 1, 2, 3, 4; minimum 16 by 18.
UiItemStruct distinctItem();

// A style sheet without its white space: runs of blanks between blocks and
// declarations carry no meaning.
QString squeeze(QString sheet);

}  // namespace UiItemSamples
