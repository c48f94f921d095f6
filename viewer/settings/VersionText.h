#pragma once

#include <QList>
#include <QString>

// Version texts of the program and of the launcher's answers: one to four
// decimal parts joined by points ("1.0.8").  Anything else is not a version.
namespace VersionText {

// The parts of a version-shaped text (spaces around it allowed); empty otherwise.
QList<int> parse(const QString& text);
// Whether candidate names a later version than current; false when either
// is not version-shaped.  Missing parts count as 0, so "1.2" equals "1.2.0".
bool isNewer(const QString& candidate, const QString& current);

}  // namespace VersionText
