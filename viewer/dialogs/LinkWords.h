#pragma once

#include <QByteArray>
#include <QStringList>

// Splits one read of the launcher link into the messages it carries.  The
// launcher writes each word bare, so two words sent close together arrive
// in one read ("waitfail"); the known words and version texts are taken
// out in order and whatever lies between them is skipped.
class LinkWords
{
public:
    LinkWords() = delete;

    struct Split
    {
        QStringList words;
        int skipped = 0;  // bytes that belong to no word
    };

    // The launcher's words, in no particular order; none is a prefix of another.
    static const QStringList& known();
    // The bytes up to the first NUL, split into words.
    static Split split(const QByteArray& read);
    // A short printable form of a read for the log.
    static QByteArray printable(const QByteArray& read);
};
